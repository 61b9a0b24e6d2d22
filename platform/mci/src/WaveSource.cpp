#include "WaveSource.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>

namespace platform::mci {
namespace {

constexpr std::size_t kChunkFrames = 1024;

} // namespace

WaveSource::WaveSource(std::unique_ptr<WaveStream> stream, int channels, int fileRate, int outputRate,
    std::uint64_t startFrame, std::uint64_t frameCount, std::uint64_t outputFrames)
    : m_stream(std::move(stream))
    , m_channels(channels)
    , m_startFrame(startFrame)
    , m_inputRemaining(frameCount)
    , m_outputRemaining(outputFrames)
{
    if (fileRate != outputRate)
        m_resampler = std::make_unique<Resampler>(fileRate, outputRate);
    m_raw.resize(kChunkFrames * static_cast<std::size_t>(channels));
    m_input.resize(kChunkFrames * 2);
    // Room for 8192 stereo frames, so a full chunk of 1024 can grow eightfold in one pass.
    m_output.resize(kChunkFrames * 2 * 8);
}

bool WaveSource::start()
{
    if (m_resampler && !m_resampler->valid())
        return false;
    return sf_seek(m_stream->file, static_cast<sf_count_t>(m_startFrame), SEEK_SET)
        == static_cast<sf_count_t>(m_startFrame);
}

// Reads frames and folds them into stereo: mono goes to both sides, more
// channels average the even ones into the left and the odd ones into the right.
bool WaveSource::readStereo(float* out, std::size_t frames)
{
    const sf_count_t got = sf_readf_float(m_stream->file, m_raw.data(), static_cast<sf_count_t>(frames));
    if (got != static_cast<sf_count_t>(frames))
        return false; // the file holds less than it did when it was opened
    for (std::size_t i = 0; i < frames; ++i) {
        const float* frame = &m_raw[i * static_cast<std::size_t>(m_channels)];
        if (m_channels == 1) {
            out[2 * i] = out[2 * i + 1] = frame[0];
            continue;
        }
        float left = 0, right = 0;
        for (int c = 0; c < m_channels; ++c)
            (c % 2 == 0 ? left : right) += frame[c];
        const int leftCount = (m_channels + 1) / 2, rightCount = m_channels / 2;
        out[2 * i] = left / static_cast<float>(leftCount);
        out[2 * i + 1] = right / static_cast<float>(rightCount);
    }
    return true;
}

// Produces more output-rate frames into m_output. False on a read failure.
bool WaveSource::refill()
{
    if (m_inputPos == m_inputCount && m_inputRemaining > 0) {
        const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkFrames, m_inputRemaining));
        if (!readStereo(m_input.data(), frames))
            return false;
        m_inputRemaining -= frames;
        m_inputPos = 0;
        m_inputCount = frames;
    }
    if (!m_resampler) {
        std::copy_n(m_input.begin(), 2 * m_inputCount, m_output.begin());
        m_outputPos = 0;
        m_outputCount = m_inputCount;
        m_inputPos = m_inputCount = 0;
    } else {
        std::size_t used = 0;
        const bool end = m_inputRemaining == 0;
        const long made = m_resampler->process(
            &m_input[2 * m_inputPos], m_inputCount - m_inputPos, end, m_output.data(), m_output.size() / 2, used);
        if (made < 0)
            return false;
        m_inputPos += used;
        m_outputPos = 0;
        m_outputCount = static_cast<std::size_t>(made);
        if (end && made == 0)
            m_flushed = true;
    }
    if (m_outputCount == 0 && m_inputRemaining == 0 && (!m_resampler || m_flushed)) {
        // Past the end of the data: the last fraction of a frame is silence.
        std::fill(m_output.begin(), m_output.end(), 0.0f);
        m_outputCount = m_output.size() / 2;
    }
    return true;
}

bool WaveSource::mixInto(float* mix, std::size_t frames)
{
    std::size_t done = 0;
    while (done < frames) {
        if (m_outputPos == m_outputCount && !refill())
            return false;
        const std::size_t take = std::min(frames - done, m_outputCount - m_outputPos);
        const float* from = &m_output[2 * m_outputPos];
        // Added, not assigned, so that what is already in the mix stays.
        for (std::size_t i = 0; i < 2 * take; ++i)
            mix[2 * done + i] += from[i];
        m_outputPos += take;
        done += take;
    }
    // The count is unsigned, so a caller must not ask for more frames than remain. A failed call
    // returns earlier and leaves it unchanged, though part may be mixed.
    m_outputRemaining -= frames;
    return true;
}

} // namespace platform::mci
