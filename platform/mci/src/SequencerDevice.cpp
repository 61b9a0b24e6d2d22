#include "SequencerDevice.h"

#include "AudioEngine.h"
#include "ElementFile.h"
#include "MidiSource.h"
#include "mci/mmsystem.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::mci {
namespace {

// Larger files are refused before reading: no MIDI file comes near this.
constexpr off_t kMaxMidiFileBytes = 64LL * 1024 * 1024;

base::Result<std::vector<std::uint8_t>> readAll(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return base::Error(errno);
    if (info.st_size > kMaxMidiFileBytes)
        return base::Error("larger than any MIDI file");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return base::Error(errno);
        if (count == 0)
            break; // cut short since: the parser judges what is there
        got += static_cast<std::size_t>(count);
    }
    bytes.resize(got);
    return bytes;
}

base::Result<std::vector<std::uint8_t>> readSongFile(const std::string& path)
{
    const int fd = TRY(openElementFile(path));
    // The result is held, not returned at once, so that the descriptor is closed on failure too.
    auto bytes = readAll(fd);
    ::close(fd);
    return bytes;
}

} // namespace

SequencerDevice::SequencerDevice(UINT id)
    : Device(id, "sequencer")
{
}

void SequencerDevice::close()
{
    Device::close();
    AudioEngine::instance().releaseSynth(id());
}

DWORD SequencerDevice::load(const std::string& path)
{
    auto bytes = readSongFile(path);
    if (!bytes)
        return elementFileError(bytes.error());
    auto song = MidiSong::parse(std::move(bytes).value());
    if (!song)
        return elementFileError(song.error());
    // The SoundFont is loaded now, once for the process, so that the play
    // starts at once.
    AudioEngine& engine = AudioEngine::instance();
    if (!engine.start())
        return MCIERR_HARDWARE;
    if (!engine.prepareSynth())
        return MCIERR_SEQ_NOMIDIPRESENT;
    // Stored last, so a load that fails at an earlier step leaves the previous song in place.
    m_song = std::make_shared<MidiSong>(std::move(song).value());
    return 0;
}

bool SequencerDevice::supportsFormat(DWORD format) const
{
    return format == MCI_FORMAT_MILLISECONDS;
}

std::uint64_t SequencerDevice::nativeFromOutput(std::uint64_t outputFrames) const
{
    // Rounds down to a whole millisecond: at 48000 frames a second, 24000 frames give 500.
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
    auto midi = std::make_unique<MidiSource>(
        m_song, *synth, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
    midi->start();
    source = std::move(midi);
    return 0;
}

} // namespace platform::mci
