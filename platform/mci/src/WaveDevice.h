// The waveaudio device: wave files through libsndfile. Native units are the
// file's sample frames; time formats milliseconds, bytes and samples.
#pragma once

#include "Device.h"
#include "WaveFile.h"

namespace platform::mci {

class WaveDevice final : public Device {
public:
    explicit WaveDevice(UINT id);

protected:
    DWORD load(const std::string& path) override;
    bool supportsFormat(DWORD format) const override;
    std::uint64_t nativeLength() const override { return m_file.frames(); }
    std::uint64_t toNative(DWORD value, DWORD format) const override;
    DWORD fromNative(std::uint64_t native, DWORD format) const override;
    std::uint64_t nativeFromOutput(std::uint64_t outputFrames) const override;
    DWORD makeSource(std::uint64_t from, std::uint64_t to, std::unique_ptr<AudioSource>& source) override;

private:
    WaveFile m_file;
};

} // namespace platform::mci
