#include "FileOutput.h"

#include <sndfile.h>

namespace platform::mci {

std::unique_ptr<FileOutput> FileOutput::create(const std::string& path, int rate)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return nullptr;
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return std::unique_ptr<FileOutput>(new FileOutput(file, rate));
}

FileOutput::FileOutput(SNDFILE* file, int rate)
    : m_file(file)
    , m_rate(rate)
{
}

FileOutput::~FileOutput()
{
    sf_close(m_file);
}

bool FileOutput::write(const float* frames, std::size_t count)
{
    const sf_count_t written = sf_writef_float(m_file, frames, static_cast<sf_count_t>(count));
    m_written += count;
    return written == static_cast<sf_count_t>(count);
}

} // namespace platform::mci
