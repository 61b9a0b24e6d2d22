// The mixer and the one audio thread. Devices hand it plays (an AudioSource
// with the window to notify); the thread mixes every source at the output's
// rate, clamps, writes to the output, and posts each play's notification
// when its last frame has been heard. Commands come from the GUI thread.
//
// Shared between the GUI thread and the audio thread, guarded by m_mutex:
// the plays, the frames each has played, the output pointer. The lock is
// only held for bookkeeping, never for work that grows with a file: the
// audio thread pulls a period from each source without it, each into a
// buffer of its own, and afterwards mixes only the plays that are still
// there, so a command that returns has taken effect (a stopped play gives
// no further frame) however long a period of a busy song takes. Output
// writes, which wait, also run without it. The synthesizer has its own
// lock, m_synthMutex, held while a source renders through it.
#pragma once

#include "AudioOutput.h"
#include "AudioSource.h"
#include "Synth.h"
#include "kernel/wintypes.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::mci {

struct PlayRequest {
    UINT device = 0;
    std::shared_ptr<AudioSource> source;
    HWND window = 0;
    bool notify = false;
    bool usesSynth = false;
    std::string file; // for the trace
};

class AudioEngine {
public:
    static AudioEngine& instance();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

    // Opens the output and starts the audio thread unless they run. False
    // when the configured output file cannot be written. The sound device
    // is opened by the audio thread; what needs the output waits for it.
    bool start();
    int rate();
    // Loads the synthesizer at the output's rate unless it is loaded (on
    // several cores for the file output, which renders ahead; on one for
    // real time). The SoundFont loads without the lock, so sound that plays
    // goes on. False when it cannot be loaded.
    bool prepareSynth();
    // Gives back what the synthesizer holds for a play (its samples) a
    // moment after the device closed, unless a play has used it since or
    // another device than this one plays through it. The next file of a
    // run, opened at once, finds them loaded.
    void releaseSynth(UINT device);
    // The synthesizer prepared; null when there is none. Only under
    // lockSynth().
    Synth* synth() { return m_synth.get(); }
    std::unique_lock<std::mutex> lockSynth() { return std::unique_lock(m_synthMutex); }
    // For notifications that must leave in order with the audio thread's.
    std::unique_lock<std::mutex> lock() { return std::unique_lock(m_mutex); }

    // Starts a play, replacing the device's current one, whose pending
    // notification is superseded when the new play notifies and aborted
    // otherwise.
    void play(PlayRequest request);
    // Ends the device's play (its notification: aborted). False when none.
    bool stop(UINT device);
    // Another command with notify replaces the play's pending notification.
    void supersede(UINT device);
    bool playing(UINT device);
    bool synthBusy(UINT exceptDevice);
    // Output frames given by the device's current or last play.
    std::uint64_t framesPlayed(UINT device);
    void forget(UINT device);
    // Returns when the device's play has ended (MCI_WAIT).
    void waitUntilDone(UINT device);

    // Replaces the output; null returns to the configured one at the next
    // start. Plays still running are aborted.
    void replaceOutput(std::unique_ptr<AudioOutput> output);

private:
    struct Playback {
        PlayRequest request;
        std::uint64_t serial = 0; // tells a play from the one that took its place
        std::uint64_t framesDone = 0;
        bool mixed = false;         // every frame handed to the output
        std::uint64_t endFrame = 0; // output position of its last frame
        std::int64_t firstFrameAtMs = -1;
    };

    AudioEngine();
    void run();
    bool anyToMix() const;
    void waitForWork(std::unique_lock<std::mutex>& lock);
    void releaseIdleSynth(std::unique_lock<std::mutex>& lock);
    void mixAndWrite(std::unique_lock<std::mutex>& lock, std::vector<float>& mix);
    void stopThread();
    // Until the audio thread has opened the device. Assumes m_mutex.
    void waitForOutput(std::unique_lock<std::mutex>& lock);
    // Removes a play and sends its notification. Assumes m_mutex.
    void finish(std::size_t index, WPARAM code);
    // A period pulled from one source, without the lock.
    struct Pull {
        std::uint64_t serial = 0;
        std::shared_ptr<AudioSource> source;
        std::vector<float> frames;
        bool ok = true;
    };
    void startPulls(std::size_t frames);
    void pullSources(std::size_t frames);
    void mixPulls(std::vector<float>& mix, std::size_t frames);
    void completePlayedOut(std::uint64_t played);
    void failEverything();

    std::mutex m_mutex;
    std::condition_variable m_work;        // plays arrived, or quit
    std::condition_variable m_done;        // a play ended
    std::condition_variable m_outputReady; // the audio thread has opened the device
    std::unique_ptr<AudioOutput> m_output;
    bool m_outputGiven = false; // m_output was put in by replaceOutput
    std::mutex m_synthMutex;
    std::unique_ptr<Synth> m_synth; // guarded by m_synthMutex
    std::vector<Playback> m_playbacks;
    std::uint64_t m_nextSerial = 1;
    std::vector<Pull> m_pulls; // audio thread only
    std::map<UINT, std::uint64_t> m_lastFrames;
    // When the audio thread lets the synthesizer's samples go, if it has
    // been idle since; none: nothing to let go.
    std::optional<std::chrono::steady_clock::time_point> m_synthReleaseAt;
    std::uint64_t m_written = 0; // output frames written; audio thread only while it runs
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace platform::mci
