// The status bytes and meta-event types of MIDI files that the reader and
// the synthesizer act on.
#pragma once

#include <cstdint>

namespace platform::mci::midi {

// Channel messages: the status byte's high nibble (the low one is the channel).
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kKeyPressure = 0xA0;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kChannelPressure = 0xD0;
constexpr std::uint8_t kPitchBend = 0xE0;
constexpr std::uint8_t kKindMask = 0xF0;
constexpr std::uint8_t kChannelMask = 0x0F;
constexpr std::uint8_t kStatusBit = 0x80;
constexpr std::uint8_t kDataMask = 0x7F;

// Messages of a file that are not channel messages.
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kSysExEscape = 0xF7; // a continuation packet, or the end of a SysEx body
constexpr std::uint8_t kMeta = 0xFF;

// Meta-event types.
constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;

constexpr std::uint8_t kindOf(std::uint8_t status)
{
    return status & kKindMask;
}

} // namespace platform::mci::midi
