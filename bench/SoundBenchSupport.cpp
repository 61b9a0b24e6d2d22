#include "SoundBenchSupport.h"

#include "dos/DosPath.h"
#include "mci/mmsystem.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <unistd.h>

namespace bench {

// The process id keeps simultaneous runs apart; removing first clears what an earlier process with
// the same id left.
std::string scratchDirectory(const std::string& name)
{
    const auto directory = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory.string();
}

void usePlatformIni(const std::string& directory, const std::string& text)
{
    const std::string path = directory + "/platform.ini";
    std::ofstream(path, std::ios::trunc) << text;
    ::setenv("OMBRELO_PLATFORM_INI", path.c_str(), 1);
    platform::dos::reloadDrives();
}

bool writeConstantWave(const std::string& path, int rate, std::int64_t frames, float level)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    // The whole wave is held in memory at four bytes a frame, one float per frame because the file
    // is mono.
    const std::vector<float> samples(static_cast<std::size_t>(frames), level);
    sf_writef_float(file, samples.data(), frames);
    return sf_close(file) == 0;
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Writes a MIDI variable-length number: seven bits a byte, highest group first, the top bit set on
// each byte but the last. Groups are collected lowest first and emitted backwards, so 3072 (24 *
// 128) becomes 0x98 0x00. Zero still yields one byte. The value must be below 2^28 to fit the
// four-byte buffer.
void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t bytes[4];
    int count = 0;
    do {
        bytes[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count-- > 0)
        out.push_back(static_cast<std::uint8_t>(bytes[count] | (count > 0 ? 0x80 : 0)));
}

void putChunk(std::vector<std::uint8_t>& out, const char* tag, const std::vector<std::uint8_t>& body)
{
    out.insert(out.end(), tag, tag + 4);
    const auto n = static_cast<std::uint32_t>(body.size());
    out.insert(out.end(),
        { static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
            static_cast<std::uint8_t>(n) });
    out.insert(out.end(), body.begin(), body.end());
}

} // namespace

std::vector<std::uint8_t> denseSong(int tracks, int notes, int seconds)
{
    constexpr int kDivision = 96;
    constexpr int kEighth = kDivision / 2;
    const int eighths = seconds * 4; // at 120 bpm; the faster bars only shorten it
    std::vector<std::uint8_t> file;
    putChunk(file, "MThd", { 0, 1, 0, static_cast<std::uint8_t>(tracks + 1), 0, kDivision });

    std::vector<std::uint8_t> tempo;
    for (int change = 0; change * 64 < eighths; ++change) {
        putVarLen(tempo, change == 0 ? 0 : 64 * kEighth);
        const std::uint32_t usPerQuarter = change % 2 == 0 ? 500000 : 400000;
        tempo.insert(tempo.end(),
            { 0xFF, 0x51, 0x03, static_cast<std::uint8_t>(usPerQuarter >> 16),
                static_cast<std::uint8_t>(usPerQuarter >> 8), static_cast<std::uint8_t>(usPerQuarter) });
    }
    tempo.insert(tempo.end(), { 0x00, 0xFF, 0x2F, 0x00 });
    putChunk(file, "MTrk", tempo);

    for (int t = 0; t < tracks; ++t) {
        const std::uint8_t channel = static_cast<std::uint8_t>(t == 9 ? 10 : t);
        std::vector<std::uint8_t> body
            = { 0x00, static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(t * 8) };
        for (int e = 0; e < eighths; ++e) {
            const std::uint8_t root = static_cast<std::uint8_t>(48 + (e * 5 + t * 7) % 24);
            body.insert(body.end(),
                { 0x00, static_cast<std::uint8_t>(0xB0 | channel), 74, static_cast<std::uint8_t>(e % 128) });
            for (int n = 0; n < notes; ++n)
                body.insert(body.end(),
                    { 0x00, static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(root + n * 4), 90 });
            putVarLen(body, kEighth);
            for (int n = 0; n < notes; ++n) {
                body.insert(body.end(),
                    { static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(root + n * 4), 0 });
                if (n < notes - 1)
                    body.push_back(0x00);
            }
        }
        body.insert(body.end(), { 0x00, 0xFF, 0x2F, 0x00 });
        putChunk(file, "MTrk", body);
    }
    return file;
}

UINT openInMilliseconds(const std::string& path)
{
    MCI_OPEN_PARMS open {};
    open.lpstrElementName = path.c_str();
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) != 0) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    MCI_SET_PARMS set { 0, MCI_FORMAT_MILLISECONDS, 0 };
    mciSendCommand(open.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
    return open.wDeviceID;
}

// Sorts its own copy. An even count gives the upper middle value, so 4, 1, 3, 2 yields 3; the list
// must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void useCores(int count)
{
    // Choosing from the current mask respects limits already set on the process: with cores 2, 3
    // and 5 allowed, a count of 2 picks 2 and 3. A count above the number allowed keeps them all.
    // The mask applies to the calling thread and is inherited by threads it starts later, so call
    // this before starting others.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ::sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < CPU_SETSIZE && count > 0; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &set);
            --count;
        }
    }
    ::sched_setaffinity(0, sizeof set, &set);
}

} // namespace bench
