// Where the mixer's stereo float frames go. Only the audio thread writes;
// setBusy and discardQueued may also be called by the GUI thread, under the
// engine's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::mci {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int rate() const = 0;
    virtual std::string name() const = 0;
    // Takes frames as fast as they come (a file), rather than in real time.
    virtual bool rendersAhead() const { return false; }
    // The most frames mixed and written at once. Short periods let a play
    // that starts be heard soon after what was written before it.
    virtual std::size_t periodFrames() const { return 512; }
    // How many frames the output takes now (at most `frames`), waiting
    // until it takes some. The mixer mixes no more than that, so a play that
    // starts meanwhile is heard right after what was already written.
    virtual std::size_t waitWritable(std::size_t frames) { return frames; }
    // Takes the frames, waiting as long as the output paces. False when the
    // output has failed.
    virtual bool write(const float* frames, std::size_t count) = 0;
    // Frames the listener has heard: those written, less what still waits
    // in a device's queue.
    virtual std::uint64_t playedFrames() const = 0;
    // Waits (briefly) until the frames written so far up to `frame` have
    // been heard. False when the output has failed meanwhile.
    virtual bool waitPlayed(std::uint64_t frame)
    {
        (void)frame;
        return true;
    }
    // Milliseconds between writing a frame and hearing it.
    virtual std::uint32_t latencyMs() const { return 0; }
    // The mixer has nothing to play (false) or something again (true).
    virtual void setBusy(bool busy) { (void)busy; }
    // Drops what waits in a device's queue, so a stop is heard at once.
    // May be called from the GUI thread, under the engine's lock.
    virtual void discardQueued() {}
    // Makes a waiting write() return at once (false), for shutting down.
    virtual void interrupt() {}
};

} // namespace platform::mci
