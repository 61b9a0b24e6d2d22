// Shared by the sound benchmarks: a scratch directory, a platform.ini of
// their own, sound files made on the spot, opening them, medians, and
// pinning the process to cores.
#pragma once

#include "kernel/wintypes.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// A fresh directory under the system's temporary directory; the process
// works in it and points OMBRELO_PLATFORM_INI at a file there.
std::string scratchDirectory(const std::string& name);
void usePlatformIni(const std::string& directory, const std::string& text);
bool writeConstantWave(const std::string& path, int rate, std::int64_t frames, float level);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A format 1 MIDI file of `tracks` tracks (channels 0..tracks-1, a program
// each), chords of `notes` notes every eighth note for `seconds` at 120
// beats a minute with a tempo change every 8 bars back and forth to 150,
// and a controller sweep.
std::vector<std::uint8_t> denseSong(int tracks, int notes, int seconds);

// Opens a file on the device its extension names, in milliseconds; ends
// the process when it does not open.
UINT openInMilliseconds(const std::string& path);

double median(std::vector<double> values);

// Pins the process to the first `count` cores it may run on.
void useCores(int count);

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace bench
