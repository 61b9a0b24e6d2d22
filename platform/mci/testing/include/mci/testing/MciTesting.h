// Test support for code that plays sound through MCI.
//
//   MciRecorder: while it lives, every mciSendCommand is recorded with its
//     flags, the parameter values it carried and its result; failNext makes
//     a command return an error without reaching a device.
//   ManualClock: while it lives, the sound goes to a silent output whose
//     time the test advances. advance() returns once everything due in that
//     time has happened: frames rendered, plays ended, notifications posted.
//     Create it before opening devices. A play with MCI_WAIT would wait for
//     a clock that nobody advances; use MCI_NOTIFY.
//   reopenSoundOutput: for tests that point platform.ini at an output.
//   replaceSoundDriver: for tests of a sound driver that does not load.
//   NotificationCatcher: while it lives, MM_MCINOTIFY goes to it instead of
//     the window's queue, for tests without a window system.
//   manyTrackSong: a MIDI file as large as the format allows.
//
// All of them are used from the thread that sends the commands.
#pragma once

#include "kernel/wintypes.h"
#include "mci/CommandHook.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::mci {
class ManualOutput;
}

namespace platform::mci::testing {

using MciCall = CommandRecord;

class MciRecorder final : public CommandHook {
public:
    MciRecorder();
    ~MciRecorder();
    MciRecorder(const MciRecorder&) = delete;
    MciRecorder& operator=(const MciRecorder&) = delete;

    const std::vector<MciCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // The next command with this message returns the error and does nothing.
    void failNext(UINT message, DWORD error);

    bool takeFailure(UINT message, DWORD& error) override;
    void record(const MciCall& call) override { m_calls.push_back(call); }

private:
    std::vector<MciCall> m_calls;
    std::vector<std::pair<UINT, DWORD>> m_failures;
};

class ManualClock {
public:
    ManualClock();
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    int rate() const;
    void advance(DWORD milliseconds);
    void advanceFrames(std::uint64_t frames);

private:
    ManualOutput* m_output; // owned by the audio engine
    std::uint64_t m_elapsedMs = 0;
};

// Closes the sound output, so that the next device opened takes the output
// from platform.ini again; a file output is then complete on disk.
void reopenSoundOutput();

// Makes the sound driver load from these bytes instead of the one built
// in. Only before the first device needs the driver.
void replaceSoundDriver(std::vector<std::uint8_t> image);

// A format 1 MIDI file of `tracks` tracks (at most 65,535), each `notes`
// eighth notes long on channel track % 16, every track starting within the
// first quarter note, so that thousands of notes start and end together.
std::vector<std::uint8_t> manyTrackSong(int tracks, int notes);

struct Notification {
    HWND window = 0;
    WPARAM code = 0;
    UINT device = 0;
    bool operator==(const Notification&) const = default;
};

class NotificationCatcher {
public:
    NotificationCatcher();
    ~NotificationCatcher();
    NotificationCatcher(const NotificationCatcher&) = delete;
    NotificationCatcher& operator=(const NotificationCatcher&) = delete;

    // Every notification since the last call, in order.
    std::vector<Notification> take();
    // Waits for the next notification (real-time outputs only).
    Notification waitNext();

private:
    // Filled by the audio thread or the command thread; guarded by m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<Notification> m_queue;
};

} // namespace platform::mci::testing
