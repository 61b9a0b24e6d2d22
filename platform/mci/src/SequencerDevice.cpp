#include "SequencerDevice.h"

#include "AudioEngine.h"
#include "MidiSource.h"
#include "mci/mmsystem.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace platform::mci {
namespace {

// Larger files are refused before reading: no MIDI file comes near this.
constexpr long long kMaxMidiFileBytes = 64LL * 1024 * 1024;

} // namespace

SequencerDevice::SequencerDevice(UINT id)
    : Device(id, "sequencer")
{
}

DWORD SequencerDevice::load(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? MCIERR_FILE_NOT_FOUND : MCIERR_INVALID_FILE;
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxMidiFileBytes)
        return MCIERR_INVALID_FILE;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return MCIERR_INVALID_FILE;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    auto song = MidiSong::parse(std::move(bytes));
    if (!song)
        return MCIERR_INVALID_FILE;
    // The SoundFont is loaded now, once for the process, so that the play
    // starts at once.
    AudioEngine& engine = AudioEngine::instance();
    if (!engine.start())
        return MCIERR_HARDWARE;
    if (!engine.prepareSynth())
        return MCIERR_SEQ_NOMIDIPRESENT;
    m_song = std::make_shared<MidiSong>(std::move(*song));
    return 0;
}

bool SequencerDevice::supportsFormat(DWORD format) const
{
    return format == MCI_FORMAT_MILLISECONDS;
}

std::uint64_t SequencerDevice::nativeFromOutput(std::uint64_t outputFrames) const
{
    return outputFrames * 1000 / static_cast<std::uint64_t>(AudioEngine::instance().rate());
}

DWORD SequencerDevice::checkCanPlay() const
{
    return AudioEngine::instance().synthBusy(id()) ? MCIERR_SEQ_PORT_INUSE : 0;
}

DWORD SequencerDevice::makeSource(std::uint64_t from, std::uint64_t to, std::unique_ptr<AudioSource>& source)
{
    AudioEngine& engine = AudioEngine::instance();
    if (!engine.prepareSynth())
        return MCIERR_SEQ_NOMIDIPRESENT;
    auto lock = engine.lockSynth();
    Synth* synth = engine.synth();
    auto midi = std::make_unique<MidiSource>(m_song, *synth, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
    midi->start();
    source = std::move(midi);
    return 0;
}

} // namespace platform::mci
