// Playback latency on the silent real-time output: from Play, as the
// player's transport sends it (open the file, set milliseconds, ask the
// length, play it with notify), to the first frame of the file reaching the
// output, read from the trace. The first play of the process also loads the
// sound driver, and the first MIDI play the SoundFont: they are shown apart.
#include "SoundBenchSupport.h"
#include "base/Trace.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using platform::mci::testing::NotificationCatcher;

namespace {

constexpr int kPlays = 20;
constexpr DWORD kPlayMs = 50;

// Plays the file as the transport does; returns the trace clock at Play.
std::int64_t playLikeTheTransport(const std::string& path, NotificationCatcher& notifications)
{
    const std::int64_t pressed = platform::base::traceClockMs();
    const UINT id = bench::openInMilliseconds(path);
    MCI_STATUS_PARMS status { 0, 0, MCI_STATUS_LENGTH, 0 };
    mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
    MCI_PLAY_PARMS play { 1, 0, std::min(status.dwReturn, kPlayMs) };
    mciSendCommand(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play));
    notifications.waitNext();
    mciSendCommand(id, MCI_CLOSE, 0, 0);
    return pressed;
}

// The first frame of each play, in order, from the trace's "play" events
// with no frames yet.
std::vector<double> firstFrames(const std::string& trace)
{
    std::ifstream in(trace);
    std::string line;
    std::vector<double> at;
    while (std::getline(in, line)) {
        if (line.find("\"ev\":\"play\"") == std::string::npos || line.find("\"frames\":0,") == std::string::npos)
            continue;
        const auto key = line.find("\"first_frame_at_ms\":");
        at.push_back(std::atof(line.c_str() + key + 20));
    }
    return at;
}

} // namespace

int main()
{
    const std::string directory = bench::scratchDirectory("mci-latency");
    const std::string trace = directory + "/trace.json";
    ::setenv("OMBRELO_TRACE", trace.c_str(), 1);
    bench::usePlatformIni(directory, "[Sound]\noutput=null\n");
    const std::string wave = directory + "/tone.wav";
    bench::writeConstantWave(wave, 44100, 4410, 0.5f);
    const std::string song = directory + "/song.mid";
    bench::writeBytes(song, bench::denseSong(4, 2, 2));
    NotificationCatcher notifications;

    std::vector<std::int64_t> pressed;
    for (int i = 0; i < kPlays; ++i)
        pressed.push_back(playLikeTheTransport(wave, notifications));
    for (int i = 0; i < kPlays; ++i)
        pressed.push_back(playLikeTheTransport(song, notifications));
    platform::mci::testing::reopenSoundOutput();

    const std::vector<double> first = firstFrames(trace);
    if (first.size() != pressed.size()) {
        std::fprintf(stderr, "the trace holds %zu plays, not %zu\n", first.size(), pressed.size());
        return 1;
    }
    std::vector<double> waves, songs;
    for (std::size_t i = 0; i < first.size(); ++i)
        (i < kPlays ? waves : songs).push_back(first[i] - static_cast<double>(pressed[i]));
    std::printf("first wave play of the process (sound driver loaded on the way): %.0f ms\n", waves.front());
    std::printf("first MIDI play of the process (SoundFont loaded on the way): %.0f ms\n", songs.front());
    waves.erase(waves.begin());
    songs.erase(songs.begin());
    const double worstWave = *std::max_element(waves.begin(), waves.end());
    const double worstSong = *std::max_element(songs.begin(), songs.end());
    std::printf(
        "later plays, Play to first frame (trace resolution 1 ms): wave median %.0f ms, worst %.0f ms; MIDI median %.0f ms, worst %.0f ms\n",
        bench::median(waves), worstWave, bench::median(songs), worstSong);
    std::printf("mci_latency: ours=%.0fms goal=20ms\n", std::max(worstWave, worstSong));
    return 0;
}
