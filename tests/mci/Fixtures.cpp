#include "Fixtures.h"

#include "dos/DosPath.h"
#include "mci/mmsystem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fixtures {

std::string pathInHome(const std::string& name)
{
    // Tests of one suite run at the same time: each gets its own directory.
    const char* home = std::getenv("HOME");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string own = std::string(test->test_suite_name()) + "." + test->name();
    std::replace(own.begin(), own.end(), '/', '.'); // the names of a table's cases hold slashes
    const std::string directory = std::string(home != nullptr ? home : ".") + "/" + own;
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        ADD_FAILURE() << "cannot make " << directory << ": " << std::strerror(errno);
    return directory + "/" + name;
}

namespace {

bool writeFrames(const std::string& path, int format, int rate, int channels, std::int64_t frames,
    float (*sample)(std::int64_t, int))
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    std::vector<float> buffer(static_cast<std::size_t>(channels) * 4096);
    for (std::int64_t done = 0; done < frames;) {
        const std::int64_t count = std::min<std::int64_t>(4096, frames - done);
        for (std::int64_t i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[static_cast<std::size_t>(i * channels + c)] = sample(done + i, rate);
        sf_writef_float(file, buffer.data(), count);
        done += count;
    }
    return sf_close(file) == 0;
}

// A plain function pointer cannot carry a captured value, so the level travels here. It must be
// set before writeFrames runs, and two calls at once would share it.
float g_level = 0;

} // namespace

bool writeWave(const std::string& path, int format, int rate, int channels, std::int64_t frames)
{
    return writeFrames(path, format, rate, channels, frames, [](std::int64_t i, int r) {
        // At 44100 Hz one period is 100 frames, with the peak of 0.5 at frame 25.
        return 0.5f * static_cast<float>(std::sin(2 * M_PI * 441.0 * static_cast<double>(i) / r));
    });
}

bool writeConstantWave(const std::string& path, int rate, int channels, std::int64_t frames, float level)
{
    g_level = level;
    return writeFrames(
        path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, rate, channels, frames, [](std::int64_t, int) { return g_level; });
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> midiNote(std::uint8_t quarters)
{
    // quarters * 96 ticks as a two-byte variable-length quantity.
    const unsigned ticks = quarters * 96u;
    const std::uint8_t high = static_cast<std::uint8_t>(0x80 | (ticks >> 7)),
                       low = static_cast<std::uint8_t>(ticks & 0x7F);
    return {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, // format 0, one track, 96 ticks a quarter
        'M', 'T', 'r', 'k', 0, 0, 0, 16,                   // track of 16 bytes
        0x00, 0xC0, 0x00,                                  // program 0 (piano)
        0x00, 0x90, 60, 100,                               // note on, middle C
        high, low, 0x80, 60, 0,                            // after the note's length: note off
        0x00, 0xFF, 0x2F, 0x00,                            // End of Track
    };
}

DWORD openType(DWORD type, UINT& id)
{
    MCI_OPEN_PARMS open {};
    open.lpstrDeviceType = reinterpret_cast<LPCSTR>(static_cast<DWORD_PTR>(type));
    const DWORD error
        = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, reinterpret_cast<DWORD_PTR>(&open));
    id = open.wDeviceID;
    return error;
}

void writePlatformIni(const std::string& text)
{
    const std::string path = pathInHome("platform.ini");
    std::ofstream(path, std::ios::trunc) << text;
    ::setenv("OMBRELO_PLATFORM_INI", path.c_str(), 1);
    platform::dos::reloadDrives();
}

pid_t startPulseServer()
{
    const std::string config = std::string(std::getenv("XDG_CONFIG_HOME")) + "/pulse";
    std::filesystem::create_directories(config);
    std::ofstream(config + "/client.conf") << "autospawn = no\n";
    // A server an earlier test killed leaves its socket behind; waiting for
    // it would find that one before this server listens.
    std::filesystem::remove_all(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/pulse");
    const std::string log = "--log-target=file:" + pathInHome("pulseaudio.log");
    const char* argv[] = { "pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
        "--load=module-native-protocol-unix", "--load=module-null-sink sink_name=ombrelo_test", log.c_str(), nullptr };
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/usr/bin/pulseaudio", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    return pid;
}

void stopPulseServer(pid_t& pid)
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

} // namespace fixtures
