// Lengths of wave files through the waveaudio device, against the frame
// counts the fixtures were written with.
#include "Fixtures.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Keeps the result code beside the id, so that a test can check the open before it uses the
// device.
struct Opened {
    DWORD error = 0;
    UINT id = 0;
};

// Does not assert success itself, because some tests expect a refusal. The parameters start
// zeroed, so the id is 0 unless the open fills it in.
Opened openElement(const std::string& path)
{
    MCI_OPEN_PARMS open {};
    open.lpstrElementName = path.c_str();
    Opened result;
    result.error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
    result.id = open.wDeviceID;
    return result;
}

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. After
// a failure the caller still gets whatever dwReturn holds, which starts at 0.
DWORD statusOf(UINT id, DWORD item)
{
    MCI_STATUS_PARMS status {};
    status.dwItem = item;
    EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)), 0u);
    return status.dwReturn;
}

// The time format is set before the query because the length is reported in the device's current
// format. The setting stays on the device, so each call chooses its own again.
DWORD lengthIn(UINT id, DWORD format)
{
    MCI_SET_PARMS set {};
    set.dwTimeFormat = format;
    EXPECT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)), 0u);
    return statusOf(id, MCI_STATUS_LENGTH);
}

void closeDevice(UINT id)
{
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

// Offset and size of a RIFF chunk in a file's bytes; size_t(-1) when absent.
std::size_t findChunk(const std::vector<std::uint8_t>& bytes, const char* tag, std::uint32_t* size = nullptr)
{
    for (std::size_t offset = 12; offset + 8 <= bytes.size();) {
        const std::uint32_t length = bytes[offset + 4] | bytes[offset + 5] << 8 | bytes[offset + 6] << 16
            | static_cast<std::uint32_t>(bytes[offset + 7]) << 24;
        if (std::memcmp(&bytes[offset], tag, 4) == 0) {
            if (size != nullptr)
                *size = length;
            return offset;
        }
        offset += 8 + length + (length & 1);
    }
    return static_cast<std::size_t>(-1);
}

// Writes a frame count into the file's fact chunk.
void setFactFrames(const std::string& path, std::uint32_t frames)
{
    std::vector<std::uint8_t> bytes = fixtures::readBytes(path);
    const std::size_t fact = findChunk(bytes, "fact");
    // A failed ASSERT leaves only this helper, with the file unchanged. The calling test is marked
    // as failed but goes on.
    ASSERT_NE(fact, static_cast<std::size_t>(-1));
    // Lowest byte first: 10001 is 0x2711 and is stored as 11 27 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[fact + 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(frames >> (8 * i));
    fixtures::writeBytes(path, bytes);
}

class WaveLength : public ::testing::Test {
protected:
    // Built with the fixture, so it is in place before a test body opens its first device.
    platform::mci::testing::ManualClock clock;
};

} // namespace

TEST_F(WaveLength, EveryEncodingGivesItsRealLength)
{
    struct Case {
        const char* name;
        int format;
        int rate;
        int channels;
        std::int64_t frames;
    };
    // Many counts are uneven on purpose for the check: GSM in a wave file packs 320 samples a
    // block, and 16017 is 50 blocks and 17 samples, so counting whole blocks would give 16320. The
    // empty file is valid and must give 0, not an error.
    const Case cases[] = {
        { "pcm u8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 12345 },
        { "pcm 16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 44100 * 3 + 7 },
        { "pcm 24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 96017 },
        { "pcm 32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 96000, 1, 100001 },
        { "float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 2, 33333 },
        { "double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 11025, 1, 11025 * 2 },
        { "ima adpcm mono", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1, 10001 },
        { "ima adpcm stereo", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 44100, 2, 44100 + 1 },
        { "ms adpcm mono", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 22050, 1, 10001 },
        { "ms adpcm stereo", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 32000, 2, 64003 },
        { "u-law", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1, 8000 * 5 + 3 },
        { "a-law", SF_FORMAT_WAV | SF_FORMAT_ALAW, 8000, 2, 7999 },
        { "gsm 6.10", SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, 1, 8000 * 2 + 17 },
        { "extensible 6 channels", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 48000, 6, 48000 + 480 },
        { "extensible float", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 44100, 2, 4410 },
        { "empty", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = fixtures::pathInHome("length.wav");
        ASSERT_TRUE(fixtures::writeWave(path, c.format, c.rate, c.channels, c.frames));
        // libsndfile's IMA writer counts whole blocks in its fact chunk;
        // other encoders write the real count, as here.
        if ((c.format & SF_FORMAT_SUBMASK) == SF_FORMAT_IMA_ADPCM)
            setFactFrames(path, static_cast<std::uint32_t>(c.frames));
        const Opened device = openElement(path);
        ASSERT_EQ(device.error, 0u);
        // Milliseconds are rounded down: 12345 frames at 8000 Hz are 1543.125 ms, so 1543. The
        // 64-bit frame count keeps the product from overflowing.
        EXPECT_EQ(lengthIn(device.id, MCI_FORMAT_MILLISECONDS), static_cast<DWORD>(c.frames * 1000 / c.rate));
        EXPECT_EQ(lengthIn(device.id, MCI_FORMAT_SAMPLES), static_cast<DWORD>(c.frames));
        closeDevice(device.id);
    }
}

TEST_F(WaveLength, BytesFormatCountsTheStoredBytes)
{
    const std::string path = fixtures::pathInHome("bytes.wav");
    ASSERT_TRUE(fixtures::writeWave(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 22050));
    const Opened device = openElement(path);
    ASSERT_EQ(device.error, 0u);
    // A frame is two channels of two bytes, so 22050 frames take 88200 bytes.
    EXPECT_EQ(lengthIn(device.id, MCI_FORMAT_BYTES), 22050u * 4);
    closeDevice(device.id);
}

TEST_F(WaveLength, AdpcmFactCountThatClaimsTooMuchIsCappedByTheBlocks)
{
    const std::string path = fixtures::pathInHome("fact.wav");
    ASSERT_TRUE(fixtures::writeWave(path, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1, 10001));
    std::vector<std::uint8_t> bytes = fixtures::readBytes(path);
    // The space belongs to the tag, as findChunk compares four bytes.
    const std::size_t fmt = findChunk(bytes, "fmt ");
    const std::size_t fact = findChunk(bytes, "fact");
    std::uint32_t dataSize = 0;
    const std::size_t data = findChunk(bytes, "data", &dataSize);
    ASSERT_NE(fmt, static_cast<std::size_t>(-1));
    ASSERT_NE(fact, static_cast<std::size_t>(-1));
    ASSERT_NE(data, static_cast<std::size_t>(-1));
    // What the blocks hold: whole blocks times the samples of a block.
    const std::uint32_t blockAlign = bytes[fmt + 8 + 12] | bytes[fmt + 8 + 13] << 8;
    // This field lies in the ADPCM extension of the format chunk, after the 16 common bytes and
    // the 2-byte extension size.
    const std::uint32_t samplesPerBlock = bytes[fmt + 8 + 18] | bytes[fmt + 8 + 19] << 8;
    // A partial last block counts as a whole one: with blocks of 512 bytes, 1025 bytes would make
    // 3 blocks.
    const std::uint32_t blockFrames = (dataSize + blockAlign - 1) / blockAlign * samplesPerBlock;
    // The last block must have room to spare, or the capped length could not be told from the real
    // one.
    ASSERT_GT(blockFrames, 10001u);
    setFactFrames(path, 1000000);

    const Opened device = openElement(path);
    ASSERT_EQ(device.error, 0u);
    EXPECT_EQ(lengthIn(device.id, MCI_FORMAT_SAMPLES), blockFrames);
    closeDevice(device.id);
}

TEST_F(WaveLength, DataCutShortCountsOnlyTheFramesPresent)
{
    const std::string path = fixtures::pathInHome("cut.wav");
    ASSERT_TRUE(fixtures::writeWave(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, 8000));
    std::vector<std::uint8_t> bytes = fixtures::readBytes(path);
    const std::size_t data = findChunk(bytes, "data");
    ASSERT_NE(data, static_cast<std::size_t>(-1));
    // Keep 1000 frames of 4 bytes and half of the next one.
    bytes.resize(data + 8 + 1000 * 4 + 2);
    // Only the contents are shorter. The data chunk's header still claims all 8000 frames, so the
    // length has to come from the bytes that are there.
    fixtures::writeBytes(path, bytes);

    const Opened device = openElement(path);
    ASSERT_EQ(device.error, 0u);
    // 4002 bytes hold 1000 whole frames; the 2 left over are dropped. At 8000 Hz that makes 125
    // ms.
    EXPECT_EQ(lengthIn(device.id, MCI_FORMAT_SAMPLES), 1000u);
    EXPECT_EQ(lengthIn(device.id, MCI_FORMAT_MILLISECONDS), 125u);
    closeDevice(device.id);
}

TEST_F(WaveLength, FilesThatAreNotSoundAreRefused)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        { "empty file", {} },
        { "text", { 'h', 'e', 'l', 'l', 'o', '\n' } },
        { "RIFF header only", { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E' } },
        { "fmt chunk cut short",
            { 'R', 'I', 'F', 'F', 20, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0 } },
        { "zero channels",
            { 'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, // PCM
                0, 0,                                                                                     // no channels
                0x40, 0x1F, 0, 0,                                                                         // 8000 Hz
                0x80, 0x3E, 0, 0, // bytes a second
                2, 0, 16, 0,      // block align, bits
                'd', 'a', 't', 'a', 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        const std::string path = fixtures::pathInHome("bad.wav");
        fixtures::writeBytes(path, c.bytes);
        EXPECT_EQ(openElement(path).error, MCIERR_INVALID_FILE) << c.name;
    }
}
