/*
 * Turns a device's commands into plays on the shared AudioEngine. Positions are kept in the native
 * units of the element and converted to the current time format only at the interface. play()
 * checks the range, builds a source and hands it over; later position queries combine the range
 * stored then with the engine's count of output frames.
 */
#include "Device.h"

#include "AudioEngine.h"
#include "AudioSource.h"
#include "mci/mmsystem.h"

#include <algorithm>

namespace platform::mci {

Device::Device(UINT id, std::string typeName)
    : m_id(id)
    , m_typeName(std::move(typeName))
{
}

Device::~Device() = default;

DWORD Device::openElement(const std::string& path)
{
    if (path.empty())
        return MCIERR_FILENAME_REQUIRED;
    if (const DWORD error = load(path); error != 0)
        return error;
    m_element = path;
    return 0;
}

DWORD Device::setTimeFormat(DWORD format)
{
    if (!supportsFormat(format))
        return MCIERR_BAD_TIME_FORMAT;
    m_timeFormat = format;
    return 0;
}

DWORD Device::length() const
{
    return fromNative(nativeLength(), m_timeFormat);
}

std::uint64_t Device::nativePosition() const
{
    const std::uint64_t played = AudioEngine::instance().framesPlayed(m_id);
    // The end is returned directly once all frames are out, so rounding in the conversion cannot
    // leave the position short of it.
    if (played >= m_playFrames)
        return m_playEnd;
    return std::min(m_playStart + nativeFromOutput(played), m_playEnd);
}

DWORD Device::position() const
{
    return fromNative(nativePosition(), m_timeFormat);
}

bool Device::playing() const
{
    return AudioEngine::instance().playing(m_id);
}

DWORD Device::play(const DWORD* from, const DWORD* to, HWND window, bool notify)
{
    if (!hasElement())
        return MCIERR_NONAPPLICABLE_FUNCTION;
    const DWORD last = length();
    if ((from != nullptr && *from > last) || (to != nullptr && *to > last))
        return MCIERR_OUTOFRANGE;
    // Without a start, play resumes where the last one got to: at 3000, a `to` of 2000 is out of
    // range.
    const std::uint64_t nativeStart = from != nullptr ? toNative(*from, m_timeFormat) : nativePosition();
    const std::uint64_t nativeEnd = to != nullptr ? toNative(*to, m_timeFormat) : nativeLength();
    if (nativeStart > nativeEnd)
        return MCIERR_OUTOFRANGE;
    if (const DWORD error = checkCanPlay(); error != 0)
        return error;
    AudioEngine& engine = AudioEngine::instance();
    if (!engine.start())
        return MCIERR_HARDWARE;

    std::unique_ptr<AudioSource> source;
    if (const DWORD error = makeSource(nativeStart, nativeEnd, source); error != 0)
        return error;
    // Set only after every check has passed, since until then position() still needs the old
    // range.
    m_playStart = nativeStart;
    m_playEnd = nativeEnd;
    m_playFrames = source->remainingFrames();
    engine.play(PlayRequest { m_id, std::move(source), window, notify, usesSynth(), m_element });
    return 0;
}

void Device::stop()
{
    AudioEngine::instance().stop(m_id);
}

void Device::waitUntilDone()
{
    AudioEngine::instance().waitUntilDone(m_id);
}

void Device::close()
{
    // Stopping stores the play's frame count under this ID, so forget() must come second to erase
    // it.
    AudioEngine& engine = AudioEngine::instance();
    engine.stop(m_id);
    engine.forget(m_id);
}

} // namespace platform::mci
