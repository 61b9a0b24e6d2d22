// The sequencer device: Standard MIDI Files read by our own reader and
// played through the synthesizer. Native units are milliseconds, the one
// time format it offers.
#pragma once

#include "Device.h"
#include "MidiSong.h"

namespace platform::mci {

class SequencerDevice final : public Device {
public:
    explicit SequencerDevice(UINT id);
    // Also lets the synthesizer give back the samples of the song's
    // instruments.
    void close() override;

protected:
    DWORD load(const std::string& path) override;
    bool supportsFormat(DWORD format) const override;
    std::uint64_t nativeLength() const override { return m_song ? m_song->lengthMilliseconds() : 0; }
    std::uint64_t toNative(DWORD value, DWORD) const override { return value; }
    DWORD fromNative(std::uint64_t native, DWORD) const override { return static_cast<DWORD>(native); }
    std::uint64_t nativeFromOutput(std::uint64_t outputFrames) const override;
    DWORD makeSource(std::uint64_t from, std::uint64_t to, std::unique_ptr<AudioSource>& source) override;
    bool usesSynth() const override { return true; }
    DWORD checkCanPlay() const override;

private:
    std::shared_ptr<MidiSong> m_song;
};

} // namespace platform::mci
