// Stop to its notification during a MIDI play on the real-time null
// output: on a plain song and on a file of 65,535 tracks of 40 notes, the
// most a Standard MIDI File can hold. Each play is stopped at a different
// moment; the figure is the worst wait on the large file, against one
// output period.
#include "SoundBenchSupport.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using platform::mci::testing::NotificationCatcher;

namespace {

constexpr int kStops = 12;
constexpr double kPeriodMs = 512 * 1000.0 / 44100;

struct Waits {
    double median = 0;
    double worst = 0;
    double worstPlay = 0; // a play waits for the synthesizer's period in progress
};

Waits stopTimes(const std::string& path, NotificationCatcher& notifications)
{
    MCI_OPEN_PARMS open {};
    open.lpstrElementName = path.c_str();
    const auto opening = std::chrono::steady_clock::now();
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) != 0) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    std::printf("  open: %.0f ms\n", 1000 * bench::secondsSince(opening));
    std::vector<double> waits;
    double worstPlay = 0;
    for (int i = 0; i < kStops; ++i) {
        MCI_PLAY_PARMS play { 1, 0, 0 };
        const auto playing = std::chrono::steady_clock::now();
        mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM, reinterpret_cast<DWORD_PTR>(&play));
        worstPlay = std::max(worstPlay, 1000 * bench::secondsSince(playing));
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + 37 * i));
        const auto start = std::chrono::steady_clock::now();
        mciSendCommand(open.wDeviceID, MCI_STOP, 0, 0);
        notifications.waitNext();
        waits.push_back(1000 * bench::secondsSince(start));
    }
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
    std::sort(waits.begin(), waits.end());
    return { waits[waits.size() / 2], waits.back(), worstPlay };
}

} // namespace

int main()
{
    const std::string directory = bench::scratchDirectory("mci-stop");
    bench::usePlatformIni(directory, "[Sound]\noutput=null\n");
    const std::string plain = directory + "/plain.mid";
    const std::string many = directory + "/many.mid";
    bench::writeBytes(plain, bench::denseSong(4, 2, 60));
    const auto bytes = platform::mci::testing::manyTrackSong(65535, 40);
    bench::writeBytes(many, bytes);
    NotificationCatcher notifications;

    std::printf("plain song (4 parts of 2-note chords):\n");
    const Waits song = stopTimes(plain, notifications);
    std::printf("  stop to notification: median %.2f ms, worst %.2f ms over %d stops; play: worst %.2f ms\n",
        song.median, song.worst, kStops, song.worstPlay);
    std::printf("65,535 tracks of 40 notes (%zu bytes):\n", bytes.size());
    const Waits large = stopTimes(many, notifications);
    std::printf("  stop to notification: median %.2f ms, worst %.2f ms over %d stops; play: worst %.2f ms\n",
        large.median, large.worst, kStops, large.worstPlay);
    std::printf("mci_stop: ours=%.2fms goal=%.1fms\n", large.worst, kPeriodMs);
    return 0;
}
