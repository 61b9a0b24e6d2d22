#include "Resampler.h"

#include <samplerate.h>

namespace platform::mci {

Resampler::Resampler(int inputRate, int outputRate)
    : m_ratio(static_cast<double>(outputRate) / inputRate)
{
    int error = 0;
    // A failure leaves m_state null, which valid() reports.
    m_state = src_new(SRC_SINC_FASTEST, 2, &error);
}

Resampler::~Resampler()
{
    if (m_state != nullptr)
        src_delete(m_state);
}

long Resampler::process(const float* input, std::size_t inputFrames, bool endOfInput, float* output,
    std::size_t outputFrames, std::size_t& used)
{
    SRC_DATA data {};
    data.data_in = input;
    data.input_frames = static_cast<long>(inputFrames);
    data.data_out = output;
    data.output_frames = static_cast<long>(outputFrames);
    data.end_of_input = endOfInput ? 1 : 0;
    data.src_ratio = m_ratio;
    if (src_process(m_state, &data) != 0)
        return -1;
    used = static_cast<std::size_t>(data.input_frames_used);
    return data.output_frames_gen;
}

} // namespace platform::mci
