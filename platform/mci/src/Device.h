// An open MCI device: its ID, its time format, and at most one element (the
// file it plays). Positions and lengths travel in the device's own units
// (sample frames of the file for waveaudio, milliseconds for the
// sequencer) and are converted to the current time format at the surface.
// Used on the GUI thread only; the play itself runs in the audio engine.
#pragma once

#include "Driver.h"
#include "kernel/wintypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::mci {

class AudioSource;

class Device : public DriverDevice {
public:
    Device(UINT id, std::string typeName);
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    UINT id() const { return m_id; }
    const std::string& typeName() const { return m_typeName; }
    const std::string& element() const { return m_element; }
    bool hasElement() const override { return !m_element.empty(); }

    // Opens the file the device plays. Returns 0 or an MCIERR_ code.
    DWORD openElement(const std::string& path) override;

    DWORD timeFormat() const override { return m_timeFormat; }
    DWORD setTimeFormat(DWORD format) override;
    // In the current time format.
    DWORD length() const override;
    DWORD position() const override;
    bool playing() const override;

    // Plays from..to (current time format; absent: the current position,
    // the end). Returns 0 or an MCIERR_ code.
    DWORD play(const DWORD* from, const DWORD* to, HWND window, bool notify) override;
    // Ends the play; its notification is aborted. Keeps the position.
    void stop() override;
    void waitUntilDone() override;
    // Ends the play before the device goes (aborted) and forgets it.
    void close() override;

protected:
    virtual DWORD load(const std::string& path) = 0;
    virtual bool supportsFormat(DWORD format) const = 0;
    virtual std::uint64_t nativeLength() const = 0;
    virtual std::uint64_t toNative(DWORD value, DWORD format) const = 0;
    virtual DWORD fromNative(std::uint64_t native, DWORD format) const = 0;
    // Native units played for output frames.
    virtual std::uint64_t nativeFromOutput(std::uint64_t outputFrames) const = 0;
    // A source for native from..to, or an error code.
    virtual DWORD makeSource(std::uint64_t from, std::uint64_t to, std::unique_ptr<AudioSource>& source) = 0;
    virtual bool usesSynth() const { return false; }
    virtual DWORD checkCanPlay() const { return 0; }

private:
    UINT m_id;
    std::string m_typeName;
    std::string m_element;
    DWORD m_timeFormat = 0;
    std::uint64_t nativePosition() const;

    // The last play: where it began and ends (native), and its output frames.
    std::uint64_t m_playStart = 0;
    std::uint64_t m_playEnd = 0;
    std::uint64_t m_playFrames = 0;
};

} // namespace platform::mci
