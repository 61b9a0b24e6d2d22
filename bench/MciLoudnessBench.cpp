// How loud MIDI plays beside WAV: a set of songs of one to eight parts and
// a set of wave files as recorded music and system sounds are made (peaks
// near full scale), each rendered through the file output; the figure is
// the median RMS level of the MIDI songs against that of the wave files,
// with the loudest MIDI peak (the mix clips at full scale).
#include "SoundBenchSupport.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using platform::mci::testing::NotificationCatcher;
using platform::mci::testing::reopenSoundOutput;

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 20;

struct Level {
    double rmsDb = 0;
    double peak = 0;
};

double toDb(double value)
{
    return 20 * std::log10(std::max(value, 1e-9));
}

Level levelOf(const std::string& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    double sum = 0, peak = 0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    }
    return { toDb(std::sqrt(sum / static_cast<double>(samples.size()))), peak };
}

// Music-like: a few harmonic voices with struck envelopes, normalised to a
// peak of -0.3 dBFS as mastered recordings are; or a chime decaying over
// each second, peaking at -1 dBFS, as a system sound.
void writeMusic(const std::string& path, int voices, bool chime)
{
    std::vector<float> samples(static_cast<std::size_t>(kSeconds) * kRate);
    for (int v = 0; v < voices; ++v) {
        const double base = 110.0 * std::pow(2.0, (v * 7 % 24) / 12.0);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double beat = chime ? 1.0 : 0.25 * (1 + v % 3);
            const double since = std::fmod(t + 0.05 * v, beat);
            const double envelope = std::exp(-since * (chime ? 3.0 : 4.0));
            double tone = 0;
            for (int h = 1; h <= 5; ++h)
                tone += std::sin(2 * M_PI * base * h * t) / h;
            samples[i] += static_cast<float>(envelope * tone);
        }
    }
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    const float target = static_cast<float>(std::pow(10.0, (chime ? -1.0 : -0.3) / 20));
    for (float& s : samples)
        s *= target / peak;
    SF_INFO info { 0, kRate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0 };
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

Level rendered(const std::string& directory, const std::string& song, NotificationCatcher& notifications)
{
    const std::string output = directory + "/rendered.wav";
    bench::usePlatformIni(directory, "[Sound]\noutput=file:" + output + "\n");
    MCI_OPEN_PARMS open {};
    open.lpstrElementName = song.c_str();
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) != 0) {
        std::fprintf(stderr, "cannot open %s\n", song.c_str());
        std::exit(1);
    }
    MCI_SET_PARMS set { 0, MCI_FORMAT_MILLISECONDS, 0 };
    mciSendCommand(open.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
    MCI_PLAY_PARMS play { 1, 0, kSeconds * 1000 };
    mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play));
    notifications.waitNext();
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
    reopenSoundOutput();
    return levelOf(output);
}

} // namespace

int main()
{
    const std::string directory = bench::scratchDirectory("mci-loudness");
    NotificationCatcher notifications;
    std::vector<double> wave, midi;
    double midiPeak = 0;

    const struct {
        int voices;
        bool chime;
    } waves[] = { { 1, true }, { 3, true }, { 2, false }, { 4, false }, { 6, false } };
    for (const auto& w : waves) {
        const std::string path = directory + "/music.wav";
        writeMusic(path, w.voices, w.chime);
        const Level level = rendered(directory, path, notifications);
        std::printf("wave, %d voice(s)%s: %.1f dBFS RMS, peak %.2f\n", w.voices, w.chime ? " (chime)" : "", level.rmsDb,
            level.peak);
        wave.push_back(level.rmsDb);
    }
    const struct {
        int parts;
        int notes;
    } songs[] = { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 6, 3 }, { 8, 3 } };
    for (const auto& s : songs) {
        const std::string path = directory + "/song.mid";
        bench::writeBytes(path, bench::denseSong(s.parts, s.notes, kSeconds + 1));
        const Level level = rendered(directory, path, notifications);
        std::printf("MIDI, %d part(s) of %d-note chords: %.1f dBFS RMS, peak %.2f\n", s.parts, s.notes, level.rmsDb,
            level.peak);
        midi.push_back(level.rmsDb);
        midiPeak = std::max(midiPeak, level.peak);
    }
    const double midiMedian = bench::median(midi), waveMedian = bench::median(wave);
    std::printf("medians: MIDI %.1f dBFS, WAV %.1f dBFS (difference %.1f dB); loudest MIDI peak %.2f\n", midiMedian,
        waveMedian, midiMedian - waveMedian, midiPeak);
    std::printf("mci_midi_loudness: ours=%.1fdBFS peer=%.1fdBFS ratio=%.2f\n", midiMedian, waveMedian,
        std::pow(10.0, (midiMedian - waveMedian) / 20));
    return 0;
}
