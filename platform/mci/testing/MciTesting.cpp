#include "mci/testing/MciTesting.h"

#include "DriverLoader.h"
#include "ManualOutput.h"
#include "Notifier.h"

#include <algorithm>

namespace platform::mci::testing {

MciRecorder::MciRecorder()
{
    setCommandHook(this);
}

MciRecorder::~MciRecorder()
{
    setCommandHook(nullptr);
}

void MciRecorder::failNext(UINT message, DWORD error)
{
    m_failures.emplace_back(message, error);
}

bool MciRecorder::takeFailure(UINT message, DWORD& error)
{
    // The oldest entry for the message wins and is erased, so two failNext calls for one message
    // fail two commands, in the order given.
    auto it = std::find_if(m_failures.begin(), m_failures.end(), [&](const auto& f) { return f.first == message; });
    if (it == m_failures.end())
        return false;
    error = it->second;
    m_failures.erase(it);
    return true;
}

ManualClock::ManualClock()
{
    auto output = std::make_unique<ManualOutput>();
    // Kept before the move hands over ownership; the pointer serves only while this output stays
    // installed.
    m_output = output.get();
    soundDriver()->replaceOutput(std::move(output));
}

ManualClock::~ManualClock()
{
    soundDriver()->replaceOutput(nullptr);
}

int ManualClock::rate() const
{
    return m_output->rate();
}

void ManualClock::advance(DWORD milliseconds)
{
    const std::uint64_t rate = static_cast<std::uint64_t>(m_output->rate());
    // Frames are the difference of two running totals, so rounding never accumulates. At 44100 Hz,
    // steps of 1 ms give 44 frames each, but the tenth gives 441 - 396 = 45.
    const std::uint64_t before = m_elapsedMs * rate / 1000;
    m_elapsedMs += milliseconds;
    m_output->advance(m_elapsedMs * rate / 1000 - before);
}

void ManualClock::advanceFrames(std::uint64_t frames)
{
    m_output->advance(frames);
}

void reopenSoundOutput()
{
    if (Driver* driver = loadedSoundDriver())
        driver->replaceOutput(nullptr);
}

void replaceSoundDriver(std::vector<std::uint8_t> image)
{
    replaceDriverImage(std::move(image));
}

std::vector<std::uint8_t> manyTrackSong(int tracks, int notes)
{
    constexpr std::uint8_t kEighth = 48; // ticks, at 96 a quarter
    const auto count = static_cast<std::uint16_t>(tracks);
    std::vector<std::uint8_t> song = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, static_cast<std::uint8_t>(count >> 8),
        static_cast<std::uint8_t>(count), 0, 96 };
    std::vector<std::uint8_t> events;
    for (int track = 0; track < tracks; ++track) {
        const auto key = static_cast<std::uint8_t>(36 + track % 48);
        events = { static_cast<std::uint8_t>(track % 96), static_cast<std::uint8_t>(0x90 | (track % 16)), key, 100 };
        for (int note = 0; note < notes; ++note) {
            if (note > 0)
                events.insert(events.end(), { 0, key, 100 }); // running status: note on
            events.insert(events.end(), { kEighth, key, 0 }); // note on at velocity 0: off
        }
        events.insert(events.end(), { 0, 0xFF, 0x2F, 0 });
        const auto size = static_cast<std::uint32_t>(events.size());
        song.insert(song.end(),
            { 'M', 'T', 'r', 'k', static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size) });
        song.insert(song.end(), events.begin(), events.end());
    }
    return song;
}

NotificationCatcher::NotificationCatcher()
{
    setNotifySink([this](HWND window, WPARAM code, UINT device) {
        std::lock_guard lock(m_mutex);
        m_queue.push_back({ window, code, device });
        m_arrived.notify_all();
    });
}

NotificationCatcher::~NotificationCatcher()
{
    // The sink holds a pointer to this object, so it must be gone before the queue and mutex are.
    setNotifySink({});
}

std::vector<Notification> NotificationCatcher::take()
{
    std::lock_guard lock(m_mutex);
    std::vector<Notification> out(m_queue.begin(), m_queue.end());
    m_queue.clear();
    return out;
}

Notification NotificationCatcher::waitNext()
{
    std::unique_lock lock(m_mutex);
    m_arrived.wait(lock, [&] { return !m_queue.empty(); });
    Notification next = m_queue.front();
    m_queue.pop_front();
    return next;
}

} // namespace platform::mci::testing
