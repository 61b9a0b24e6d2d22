#include "WaveDevice.h"

#include "AudioEngine.h"
#include "ElementFile.h"
#include "WaveSource.h"
#include "mci/mmsystem.h"

#include <limits>

namespace platform::mci {
namespace {

DWORD clampToDword(std::uint64_t value)
{
    return value > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max() : static_cast<DWORD>(value);
}

} // namespace

WaveDevice::WaveDevice(UINT id)
    : Device(id, "waveaudio")
{
}

DWORD WaveDevice::load(const std::string& path)
{
    WaveFile file;
    if (auto opened = file.open(path); !opened)
        return elementFileError(opened.error());
    // The move swaps descriptors, so the previous file's one is closed with the local object; a
    // failed open never gets here and changes nothing.
    m_file = std::move(file);
    return 0;
}

bool WaveDevice::supportsFormat(DWORD format) const
{
    return format == MCI_FORMAT_MILLISECONDS || format == MCI_FORMAT_BYTES || format == MCI_FORMAT_SAMPLES;
}

std::uint64_t WaveDevice::toNative(DWORD value, DWORD format) const
{
    const std::uint64_t rate = static_cast<std::uint64_t>(m_file.rate());
    switch (format) {
    case MCI_FORMAT_MILLISECONDS:
        return value * rate / 1000;
    case MCI_FORMAT_BYTES:
        return m_file.bytesPerSecond() == 0 ? 0 : value * rate / m_file.bytesPerSecond();
    default:
        return value;
    }
}

DWORD WaveDevice::fromNative(std::uint64_t native, DWORD format) const
{
    const std::uint64_t rate = static_cast<std::uint64_t>(m_file.rate());
    if (rate == 0)
        return 0;
    switch (format) {
    case MCI_FORMAT_MILLISECONDS:
        return clampToDword(native * 1000 / rate);
    case MCI_FORMAT_BYTES:
        return clampToDword(native * m_file.bytesPerSecond() / rate);
    default:
        return clampToDword(native);
    }
}

std::uint64_t WaveDevice::nativeFromOutput(std::uint64_t outputFrames) const
{
    return outputFrames * static_cast<std::uint64_t>(m_file.rate())
        / static_cast<std::uint64_t>(AudioEngine::instance().rate());
}

DWORD WaveDevice::makeSource(std::uint64_t from, std::uint64_t to, std::unique_ptr<AudioSource>& source)
{
    auto stream = m_file.openStream();
    if (!stream)
        return MCIERR_INVALID_FILE;
    const std::uint64_t fileRate = static_cast<std::uint64_t>(m_file.rate());
    const std::uint64_t outputRate = static_cast<std::uint64_t>(AudioEngine::instance().rate());
    const std::uint64_t outputFrames = to * outputRate / fileRate - from * outputRate / fileRate;
    auto wave = std::make_unique<WaveSource>(std::move(stream), m_file.channels(), m_file.rate(),
        static_cast<int>(outputRate), from, to - from, outputFrames);
    if (!wave->start())
        return MCIERR_INVALID_FILE;
    source = std::move(wave);
    return 0;
}

} // namespace platform::mci
