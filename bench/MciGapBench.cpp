// The gap between two files played one after the other, the second play
// sent when the first one's successful notification arrives, as the
// player's transport does. Measured twice: in the rendered output of the
// file output (silent frames between the two), and from the trace on the
// real-time null output (first frame of the second file against the end of
// the first).
#include "SoundBenchSupport.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

using platform::mci::testing::NotificationCatcher;
using platform::mci::testing::reopenSoundOutput;

namespace {

constexpr int kPairs = 20;
constexpr DWORD kPlayMs = 200;

// Plays the files in turn, each started from the previous one's notification.
void playInTurn(const std::vector<std::string>& files, NotificationCatcher& notifications)
{
    UINT playing = bench::openInMilliseconds(files[0]);
    MCI_PLAY_PARMS play { 1, 0, kPlayMs };
    mciSendCommand(playing, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play));
    for (std::size_t next = 1; next <= files.size(); ++next) {
        notifications.waitNext();
        mciSendCommand(playing, MCI_CLOSE, 0, 0);
        if (next == files.size())
            break;
        playing = bench::openInMilliseconds(files[next]);
        mciSendCommand(playing, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play));
    }
}

// Longest run of silent frames in the rendered file, in milliseconds.
double longestSilenceMs(const std::string& path, std::int64_t& frames)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return -1;
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    frames = info.frames;
    std::int64_t longest = 0, run = 0;
    for (std::int64_t i = 0; i < info.frames; ++i) {
        run = samples[static_cast<std::size_t>(i * info.channels)] == 0.0f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return 1000.0 * static_cast<double>(longest) / info.samplerate;
}

// From the trace: each file's "play" events (start with frames 0, end with
// the frames played) give the gap between one file's end and the next's
// first frame.
std::vector<double> traceGapsMs(const std::string& trace, std::streamoff from)
{
    std::ifstream in(trace);
    in.seekg(from);
    std::string line;
    std::vector<double> gaps;
    double lastEnd = -1;
    auto number = [](const std::string& text, const std::string& key) {
        const auto at = text.find("\"" + key + "\":");
        return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + key.size() + 3);
    };
    while (std::getline(in, line)) {
        if (line.find("\"ev\":\"play\"") == std::string::npos)
            continue;
        const double frames = number(line, "frames");
        if (frames == 0) {
            if (lastEnd >= 0)
                gaps.push_back(number(line, "first_frame_at_ms") - lastEnd);
        } else {
            lastEnd = number(line, "t");
        }
    }
    return gaps;
}

} // namespace

int main()
{
    const std::string directory = bench::scratchDirectory("mci-gap");
    const std::string trace = directory + "/trace.json";
    ::setenv("OMBRELO_TRACE", trace.c_str(), 1);
    std::vector<std::string> files;
    for (int i = 0; i < 2 * kPairs; ++i) {
        files.push_back(directory + "/tone" + std::to_string(i) + ".wav");
        bench::writeConstantWave(files.back(), i % 2 == 0 ? 44100 : 22050, 44100, i % 2 == 0 ? 0.5f : -0.5f);
    }
    NotificationCatcher notifications;

    const std::string rendered = directory + "/rendered.wav";
    bench::usePlatformIni(directory, "[Sound]\noutput=file:" + rendered + "\n");
    playInTurn(files, notifications);
    reopenSoundOutput();
    std::int64_t frames = 0;
    const double renderedGap = longestSilenceMs(rendered, frames);
    std::printf("file output: %lld frames for %d plays of %u ms (expected %lld), longest silence %.3f ms\n",
        static_cast<long long>(frames), 2 * kPairs, kPlayMs,
        static_cast<long long>(2 * kPairs) * kPlayMs * 44100 / 1000, renderedGap);

    // The trace stays open for the whole process: read only what follows.
    const std::streamoff traceStart = std::ifstream(trace, std::ios::ate).tellg();
    bench::usePlatformIni(directory, "[Sound]\noutput=null\n");
    playInTurn(files, notifications);
    reopenSoundOutput();
    const std::vector<double> gaps = traceGapsMs(trace, traceStart);
    const double worst = gaps.empty() ? -1 : *std::max_element(gaps.begin(), gaps.end());
    const double mean
        = gaps.empty() ? -1 : std::accumulate(gaps.begin(), gaps.end(), 0.0) / static_cast<double>(gaps.size());
    std::printf("null output, from the trace: %zu gaps, mean %.2f ms, worst %.0f ms (trace resolution 1 ms)\n",
        gaps.size(), mean, worst);

    std::printf("mci_gap: ours=%.0fms goal=5ms\n", std::max(worst, renderedGap));
    return 0;
}
