// The length of a 1 MB MIDI file: open the element, set milliseconds, query
// MCI_STATUS_LENGTH, close, as the player does before every play.
#include "SoundBenchSupport.h"
#include "mci/mmsystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main()
{
    const std::string directory = bench::scratchDirectory("mci-midi-length");
    const std::string song = directory + "/big.mid";
    const auto bytes = bench::denseSong(8, 4, 900);
    bench::writeBytes(song, bytes);
    bench::usePlatformIni(directory, "[Sound]\noutput=null\n");

    std::vector<double> times;
    DWORD length = 0;
    for (int run = 0; run < 31; ++run) {
        const auto start = std::chrono::steady_clock::now();
        MCI_OPEN_PARMS open {};
        open.lpstrElementName = song.c_str();
        if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) != 0)
            return 1;
        MCI_SET_PARMS set { 0, MCI_FORMAT_MILLISECONDS, 0 };
        mciSendCommand(open.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
        MCI_STATUS_PARMS status { 0, 0, MCI_STATUS_LENGTH, 0 };
        mciSendCommand(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
        mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
        length = status.dwReturn;
        // The first open also loads the SoundFont, once for the process.
        if (run > 0)
            times.push_back(1000 * bench::secondsSince(start));
    }
    std::sort(times.begin(), times.end());
    std::printf("file: %zu bytes, length %u ms; %zu runs: median %.3f ms, worst %.3f ms\n", bytes.size(), length,
        times.size(), times[times.size() / 2], times.back());
    std::printf("mci_midi_length: ours=%.3fms goal=5ms\n", times[times.size() / 2]);
    return 0;
}
