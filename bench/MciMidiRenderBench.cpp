// MIDI render speed: two-minute songs played through the sequencer to the
// file output, against FluidSynth alone configured the same way (the same
// render cores, to which the process is pinned, and blocks of the same
// length) rendering the same events at the same frames into the
// same kind of file, its event list worked out before the clock starts.
#include "SoundBenchSupport.h"
#include "MidiSong.h"
#include "MidiSource.h"
#include "SoundSettings.h"
#include "Synth.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <fluidsynth.h>
#include <omp.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using platform::mci::MidiSong;
using platform::mci::MidiSource;
using platform::mci::ScaledTime;

namespace {

// The synthesizer setting, the WAV header and the time-to-frame sums all take this rate, so the
// event frames fit the audio that is rendered.
constexpr int kRate = 44100;
constexpr int kSeconds = 120;
constexpr int kRounds = 5;

struct Song {
    int tracks;
    int notes; // a chord's notes, on every eighth
};
// A light song (two parts, one note each), then a busy one (four parts of
// two-note chords: about as busy as a General MIDI song gets for long),
// which gives the result line.
constexpr Song kSongs[] = { { 2, 1 }, { 4, 2 } };

struct TimedEvent {
    std::uint64_t frame;
    std::uint8_t status, data1, data2;
};

std::vector<TimedEvent> eventList(const MidiSong& song)
{
    std::vector<TimedEvent> events;
    const auto& section = song.sections().front();
    for (const auto& event : section.events)
        events.push_back({ static_cast<std::uint64_t>(section.tempo.timeAt(event.tick) * kRate
                               / (static_cast<ScaledTime>(song.unitsPerMicrosecond()) * 1000000)),
            event.status, event.data1, event.data2 });
    std::stable_sort(
        events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) { return a.frame < b.frame; });
    return events;
}

void send(fluid_synth_t* synth, const TimedEvent& e)
{
    const int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, e.data1);
        break;
    case 0x90:
        fluid_synth_noteon(synth, channel, e.data1, e.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, e.data1, e.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, e.data1);
        break;
    default:
        break;
    }
}

double peerSeconds(const std::vector<TimedEvent>& events, std::uint64_t totalFrames, const std::string& font,
    const std::string& output)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setint(settings, "synth.cpu-cores", platform::mci::Synth::renderCores());
    fluid_settings_setint(settings, "audio.realtime-prio", 0);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    omp_set_num_threads(1);
    fluid_synth_sfload(synth, font.c_str(), 1);
    SF_INFO info { 0, kRate, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0 };
    SNDFILE* file = sf_open(output.c_str(), SFM_WRITE, &info);

    std::vector<float> buffer(2 * MidiSource::kRenderFrames);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t frame = 0;
    std::size_t next = 0;
    while (frame < totalFrames) {
        while (next < events.size() && events[next].frame <= frame)
            send(synth, events[next++]);
        std::uint64_t until = std::min<std::uint64_t>(frame + MidiSource::kRenderFrames, totalFrames);
        if (next < events.size())
            until = std::min(until, events[next].frame);
        const int count = static_cast<int>(until - frame);
        fluid_synth_write_float(synth, count, buffer.data(), 0, 2, buffer.data(), 1, 2);
        sf_writef_float(file, buffer.data(), count);
        frame = until;
    }
    sf_close(file);
    const double seconds = bench::secondsSince(start);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return seconds;
}

// Returns the time from sending the play to its notification; opening, the length query and
// closing stay outside the clock. The length is handed back because the caller derives the peer's
// frame count and both speeds from it.
double oursSeconds(const std::string& path, DWORD& length)
{
    platform::mci::testing::NotificationCatcher notifications;
    MCI_OPEN_PARMS open {};
    open.lpstrElementName = path.c_str();
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) != 0) {
        std::fprintf(stderr, "cannot open the song\n");
        std::exit(1);
    }
    MCI_STATUS_PARMS status { 0, 0, MCI_STATUS_LENGTH, 0 };
    mciSendCommand(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
    length = status.dwReturn;
    MCI_PLAY_PARMS play { 1, 0, length };
    const auto start = std::chrono::steady_clock::now();
    mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play));
    notifications.waitNext();
    const double seconds = bench::secondsSince(start);
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
    return seconds;
}

} // namespace

int main()
{
    bench::useCores(platform::mci::Synth::renderCores());
    const std::string directory = bench::scratchDirectory("mci-midi-render");
    double oursSpeed = 0, peerSpeed = 0, ratio = 0;
    for (const Song& shape : kSongs) {
        const std::string song = directory + "/song.mid";
        const auto bytes = bench::denseSong(shape.tracks, shape.notes, kSeconds);
        bench::writeBytes(song, bytes);
        bench::usePlatformIni(directory, "[Sound]\noutput=file:" + directory + "/ours.wav\n");
        const std::string font = platform::mci::soundFontSetting();
        auto parsed = MidiSong::parse(bytes);
        const auto events = eventList(parsed.value());

        // Rounds of ours, then the peer, so that both see the same machine.
        std::vector<double> ours, peer;
        DWORD lengthMs = 0;
        for (int round = 0; round < kRounds; ++round) {
            ours.push_back(oursSeconds(song, lengthMs));
            platform::mci::testing::reopenSoundOutput();
            const std::uint64_t totalFrames = static_cast<std::uint64_t>(lengthMs) * kRate / 1000;
            peer.push_back(peerSeconds(events, totalFrames, font, directory + "/peer.wav"));
        }
        const double audio = lengthMs / 1000.0;
        oursSpeed = audio / bench::median(ours);
        peerSpeed = audio / bench::median(peer);
        ratio = peerSpeed > 0 ? oursSpeed / peerSpeed : 0;
        std::printf("song: %zu bytes, %d parts of %d-note chords, %.1f s; SoundFont %s; %d render cores\n",
            bytes.size(), shape.tracks, shape.notes, audio, font.c_str(), platform::mci::Synth::renderCores());
        const auto [oursFast, oursSlow] = std::minmax_element(ours.begin(), ours.end());
        const auto [peerFast, peerSlow] = std::minmax_element(peer.begin(), peer.end());
        std::printf(
            "  ours: median %.3f s to render (%.1fx real time, %.1f-%.1fx); FluidSynth alone: %.3f s (%.1fx, %.1f-%.1fx); ratio %.3f\n",
            bench::median(ours), oursSpeed, audio / *oursSlow, audio / *oursFast, bench::median(peer), peerSpeed,
            audio / *peerSlow, audio / *peerFast, ratio);
    }
    std::printf("mci_midi_render: ours=%.1fx peer=%.1fx ratio=%.3f\n", oursSpeed, peerSpeed, ratio);
    return 0;
}
