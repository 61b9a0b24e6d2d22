// A sound being played, pulled by the mixer on the audio thread. Output is
// stereo float frames at the output's rate; a source knows exactly how many
// frames it still has to give.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::mci {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual std::uint64_t remainingFrames() const = 0;
    // Adds the next `frames` frames (at most remainingFrames()) into the
    // interleaved stereo mix. False when the source cannot go on (its file
    // can no longer be read); the play then ends with a failure.
    virtual bool mixInto(float* mix, std::size_t frames) = 0;
};

} // namespace platform::mci
