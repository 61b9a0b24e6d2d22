// The boundary between the command layer, linked into every program, and
// the sound driver, a module loaded when a device first needs it, that
// holds the devices, the mixer, the outputs and every sound library. Both
// sides are built together, so the boundary is C++ interfaces; what the
// driver needs of the program (settings, notifications, the trace) it asks
// of the host the loader hands it.
#pragma once

#include "AudioOutput.h"
#include "kernel/wintypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform::mci {

// An open device in the driver. Called on the command thread.
class DriverDevice {
public:
    virtual ~DriverDevice() = default;
    // Returns 0 or an MCIERR_ code.
    virtual DWORD openElement(const std::string& path) = 0;
    virtual bool hasElement() const = 0;
    virtual DWORD timeFormat() const = 0;
    virtual DWORD setTimeFormat(DWORD format) = 0;
    virtual DWORD length() const = 0;
    virtual DWORD position() const = 0;
    virtual bool playing() const = 0;
    virtual DWORD play(const DWORD* from, const DWORD* to, HWND window, bool notify) = 0;
    virtual void stop() = 0;
    // Returns when the play has ended (MCI_WAIT).
    virtual void waitUntilDone() = 0;
    virtual void close() = 0;
};

enum class OutputKind {
    Device,
    Null,
    File,
};

struct OutputSetting {
    OutputKind kind = OutputKind::Device;
    std::string path; // for OutputKind::File
};

// What the driver asks of the program. Safe to call from any thread.
class DriverHost {
public:
    virtual ~DriverHost() = default;
    virtual OutputSetting outputSetting() const = 0;
    // Empty when no SoundFont is configured or installed.
    virtual std::string soundFont() const = 0;
    virtual void postNotify(HWND window, WPARAM code, UINT device) const = 0;
    // Milliseconds on the trace's clock.
    virtual std::int64_t nowMs() const = 0;
    // A play's output started (frames 0) or ended.
    virtual void tracePlay(const std::string& file, std::int64_t firstFrameAtMs, std::int64_t frames) const = 0;
    // The sound went to another output than the one configured.
    virtual void traceOutputChange(const std::string& output, const std::string& reason) const = 0;
};

class Driver {
public:
    virtual ~Driver() = default;
    // "waveaudio" or "sequencer"; the type names are checked by the caller.
    virtual std::unique_ptr<DriverDevice> createDevice(const std::string& typeName, UINT id) = 0;
    // Opens the output and starts the audio thread unless they run. False
    // when the configured output file cannot be written.
    virtual bool startOutput() = 0;
    // Another command with notify replaces the device's pending notification.
    virtual void supersede(UINT device) = 0;
    // Held while a command's own notification is posted, so that it leaves
    // in order with the audio thread's.
    virtual std::unique_lock<std::mutex> lockNotifications() = 0;
    // Replaces the output; null returns to the configured one at the next
    // start. Plays still running are aborted.
    virtual void replaceOutput(std::unique_ptr<AudioOutput> output) = 0;
};

// The one symbol the driver exports: called once, with a host that lives
// as long as the process.
using DriverEntry = Driver* (*)(const DriverHost* host);
constexpr const char* kDriverEntrySymbol = "ombrelo_sound_driver";

// Inside the driver: the host it was given.
const DriverHost& driverHost();

} // namespace platform::mci
