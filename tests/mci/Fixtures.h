// Sound files for the tests, made in a directory of the running test's own: wave
// files written by libsndfile in any of its encodings, and raw bytes.
#pragma once

#include "kernel/wintypes.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace fixtures {

std::string pathInHome(const std::string& name);

// `frames` frames of a 441 Hz sine at half scale on every channel, in the
// libsndfile format given (SF_FORMAT_WAV | SF_FORMAT_PCM_16...). False when
// libsndfile refuses the combination.
bool writeWave(const std::string& path, int format, int rate, int channels, std::int64_t frames);
// A constant level, for tests that look at the rendered output.
bool writeConstantWave(const std::string& path, int rate, int channels, std::int64_t frames, float level);

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::string& path);

// A format 0 MIDI file, 96 ticks a quarter at the default tempo: a held
// note (piano, middle C) of `quarters` quarter notes, then End of Track.
std::vector<std::uint8_t> midiNote(std::uint8_t quarters);

// Opens a device by its type constant (MCI_DEVTYPE_...); id gets its ID.
DWORD openType(DWORD type, UINT& id);

// Points the platform at a platform.ini of the test's own with these lines.
void writePlatformIni(const std::string& text);

// Starts a PulseAudio server of the test's own, with one null sink named
// "ombrelo_test", on the test's runtime directory; its log goes to
// pulseaudio.log in the test's home. -1 when it cannot be started.
pid_t startPulseServer();
// Kills the server and waits for it; pid becomes -1.
void stopPulseServer(pid_t& pid);

} // namespace fixtures
