// The sound driver's entry: the devices and the one audio engine, offered
// to the command layer that loaded the module.
#include "Driver.h"

#include "AudioEngine.h"
#include "SequencerDevice.h"
#include "WaveDevice.h"

#include <cassert>

namespace platform::mci {
namespace {

const DriverHost* g_host = nullptr; // set once, before anything else runs

class SoundDriver final : public Driver {
public:
    std::unique_ptr<DriverDevice> createDevice(const std::string& typeName, UINT id) override
    {
        if (typeName == "sequencer")
            return std::make_unique<SequencerDevice>(id);
        assert(typeName == "waveaudio");
        return std::make_unique<WaveDevice>(id);
    }
    bool startOutput() override { return AudioEngine::instance().start(); }
    void supersede(UINT device) override { AudioEngine::instance().supersede(device); }
    std::unique_lock<std::mutex> lockNotifications() override { return AudioEngine::instance().lock(); }
    void replaceOutput(std::unique_ptr<AudioOutput> output) override
    {
        AudioEngine::instance().replaceOutput(std::move(output));
    }
};

} // namespace

const DriverHost& driverHost()
{
    return *g_host;
}

} // namespace platform::mci

extern "C" __attribute__((visibility("default"))) platform::mci::Driver* ombrelo_sound_driver(
    const platform::mci::DriverHost* host)
{
    platform::mci::g_host = host;
    static platform::mci::SoundDriver driver;
    return &driver;
}
