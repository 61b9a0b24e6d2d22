#include "dos/testing/TempDrives.h"
#include "version/VersionBlockBuilder.h"
#include "version/VersionBlockReader.h"
#include "version/ver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace platform::version;

namespace {

VersionInfo playerInfo()
{
    VersionInfo info;
    EXPECT_TRUE(parseVersionQuad("1.0.0.2", info.fileVersionMS, info.fileVersionLS));
    info.productVersionMS = info.fileVersionMS;
    info.productVersionLS = info.fileVersionLS;
    info.stringTables.push_back({ "040904E4",
        {
            { "FileDescription", "OMBRELO MFC Application" },
            { "FileVersion", "1.0.002" },
            { "InternalName", "OMBRELO" },
            { "OriginalFilename", "OMBRELO.EXE" },
            { "ProductName", "Ombrelo" },
            { "ProductVersion", "1.0" },
        } });
    info.translations.emplace_back(0x0409, 1252);
    return info;
}

std::vector<BYTE> build(const VersionInfo& info)
{
    auto image = buildVersionBlock(info);
    EXPECT_TRUE(image) << image.error().describe();
    return image ? std::move(image).value() : std::vector<BYTE> {};
}

// Returns the string without its NUL. A missing value and one lacking its terminator give
// different marker texts, so a failed comparison shows which of the two happened.
std::string stringAt(std::span<const BYTE> block, std::string_view path)
{
    const auto value = queryVersionValue(block, path);
    if (!value)
        return "<none>";
    if (value->empty() || value->back() != 0)
        return "<not terminated>";
    return std::string(reinterpret_cast<const char*>(value->data()), value->size() - 1);
}

} // namespace

TEST(VersionBlock, ParsesVersionQuads)
{
    struct Case {
        const char* text;
        bool ok;
        DWORD ms;
        DWORD ls;
    };
    // Each DWORD packs two parts, the earlier one in the high word: 65535.2.3.4 gives 0xFFFF0002
    // and 0x00030004. The refused texts have too few or too many parts, a part above 65535, an
    // empty part, a trailing space, or nothing at all.
    const Case cases[] = {
        { "1.0.0.2", true, 0x00010000, 0x00000002 },
        { "65535.2.3.4", true, 0xFFFF0002, 0x00030004 },
        { "1.0.0", false, 0, 0 },
        { "1.0.0.2.5", false, 0, 0 },
        { "1.0.0.65536", false, 0, 0 },
        { "1..0.2", false, 0, 0 },
        { "1.0.0.2 ", false, 0, 0 },
        { "", false, 0, 0 },
    };
    for (const Case& c : cases) {
        DWORD ms = 0;
        DWORD ls = 0;
        EXPECT_EQ(parseVersionQuad(c.text, ms, ls), c.ok) << c.text;
        // The outputs are compared on success only, so the test sets no rule for what a failed
        // parse leaves in them.
        if (c.ok) {
            EXPECT_EQ(ms, c.ms) << c.text;
            EXPECT_EQ(ls, c.ls) << c.text;
        }
    }
}

// The exact bytes of a small block: one table with one string.
TEST(VersionBlock, LaysOutBlocksInTheSixteenBitFormat)
{
    VersionInfo info;
    info.fileVersionMS = 0x00010002;
    info.fileVersionLS = 0x00030004;
    info.productVersionMS = 0x00050006;
    info.productVersionLS = 0x00070008;
    info.fileType = VFT_DLL;
    info.stringTables.push_back({ "040904E4", { { "A", "xy" } } });
    info.translations.emplace_back(0x0409, 0x04E4);
    const std::vector<BYTE> image = build(info);

    // The block's bytes, laid out as its fields.
    // clang-format off
    const std::vector<BYTE> expected = {
        // VS_VERSION_INFO: total 156, value 52, key of 16 bytes (already aligned)
        156, 0, 52, 0, 'V', 'S', '_', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '_', 'I', 'N', 'F', 'O', 0,
        0xBD, 0x04, 0xEF, 0xFE, // signature
        0x00, 0x00, 0x01, 0x00, // structure version
        0x02, 0x00, 0x01, 0x00, 0x04, 0x00, 0x03, 0x00, // file version 1.2.3.4
        0x06, 0x00, 0x05, 0x00, 0x08, 0x00, 0x07, 0x00, // product version 5.6.7.8
        0x3F, 0, 0, 0, 0, 0, 0, 0, // flags mask, flags
        0x01, 0x00, 0x01, 0x00, // OS: 16-bit Windows on DOS
        0x02, 0, 0, 0, 0, 0, 0, 0, // type DLL, subtype
        0, 0, 0, 0, 0, 0, 0, 0, // date
        // StringFileInfo: total 47 (its last child's padding not counted), key 15 bytes + 1 pad
        47, 0, 0, 0, 'S', 't', 'r', 'i', 'n', 'g', 'F', 'i', 'l', 'e', 'I', 'n', 'f', 'o', 0, 0,
        // table "040904E4": total 27, key 9 bytes + 3 pad
        27, 0, 0, 0, '0', '4', '0', '9', '0', '4', 'E', '4', 0, 0, 0, 0,
        // "A" = "xy": total 11, value 3 (with its NUL), key 2 bytes + 2 pad
        11, 0, 3, 0, 'A', 0, 0, 0, 'x', 'y', 0, 0, // last byte pads to the next block
        // VarFileInfo: total 36, key 12 bytes
        36, 0, 0, 0, 'V', 'a', 'r', 'F', 'i', 'l', 'e', 'I', 'n', 'f', 'o', 0,
        // Translation: total 20, value 4, key 12 bytes
        20, 0, 4, 0, 'T', 'r', 'a', 'n', 's', 'l', 'a', 't', 'i', 'o', 'n', 0,
        0x09, 0x04, 0xE4, 0x04,
    };
    // clang-format on
    EXPECT_EQ(image, expected);
}

TEST(VersionBlock, ReadsBackWhatWasBuilt)
{
    const std::vector<BYTE> image = build(playerInfo());
    ASSERT_TRUE(isValidVersionBlock(image));

    const auto fixed = queryVersionValue(image, "\\");
    ASSERT_TRUE(fixed);
    ASSERT_EQ(fixed->size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, fixed->data(), sizeof info);
    EXPECT_EQ(info.dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(info.dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(info.dwFileVersionLS, 0x00000002u);
    EXPECT_EQ(info.dwFileOS, VOS_DOS_WINDOWS16);
    EXPECT_EQ(info.dwFileType, VFT_APP);

    struct Case {
        const char* path;
        const char* value;
    };
    const Case cases[] = {
        { "\\StringFileInfo\\040904E4\\FileDescription", "OMBRELO MFC Application" },
        { "\\StringFileInfo\\040904E4\\FileVersion", "1.0.002" },
        { "\\StringFileInfo\\040904E4\\InternalName", "OMBRELO" },
        { "\\StringFileInfo\\040904E4\\OriginalFilename", "OMBRELO.EXE" },
        { "\\StringFileInfo\\040904E4\\ProductName", "Ombrelo" },
        { "\\StringFileInfo\\040904E4\\ProductVersion", "1.0" },
        { "\\stringfileinfo\\040904e4\\productname", "Ombrelo" },
        { "\\StringFileInfo\\040904E4\\Comments", "<none>" },
        { "\\StringFileInfo\\04070000\\ProductName", "<none>" },
        { "\\StringFileInfo\\040904E4\\ProductName\\Deeper", "<none>" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringAt(image, c.path), c.value) << c.path;

    const auto translation = queryVersionValue(image, "\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    EXPECT_EQ(
        std::vector<BYTE>(translation->begin(), translation->end()), (std::vector<BYTE> { 0x09, 0x04, 0xE4, 0x04 }));
}

TEST(VersionBlock, RefusesWhatTheLayoutCannotHold)
{
    struct Case {
        const char* what;
        StringTable table;
    };
    const Case cases[] = {
        { "short table name", { "0409", { { "A", "b" } } } },
        { "table name not hex", { "0409XXE4", { { "A", "b" } } } },
        { "empty key", { "040904E4", { { "", "b" } } } },
        { "NUL in key", { "040904E4", { { std::string("A\0B", 3), "b" } } } },
        { "NUL in value", { "040904E4", { { "A", std::string("b\0c", 3) } } } },
        { "larger than a WORD", { "040904E4", { { "A", std::string(70000, 'x') } } } },
    };
    for (const Case& c : cases) {
        VersionInfo info;
        info.stringTables.push_back(c.table);
        const auto image = buildVersionBlock(info);
        ASSERT_FALSE(image) << c.what;
        EXPECT_FALSE(image.error().text.empty()) << c.what;
    }
}

TEST(VersionBlock, FindsTheBlockAmongOtherBytesAndSkipsDecoys)
{
    const std::vector<BYTE> image = build(playerInfo());
    std::vector<BYTE> file;
    file.reserve(1024);
    file.resize(37, 0xCC); // odd offset: the block need not be aligned in a file
    // A decoy: the root key with a header but a wrong signature after it.
    const char decoy[] = "\x48\x00\x34\x00VS_VERSION_INFO\0\x01\x02\x03\x04";
    // One is subtracted to drop the NUL the compiler appends to the literal; the NUL written
    // inside it, which ends the key, is kept.
    file.insert(file.end(), decoy, decoy + sizeof decoy - 1);
    file.insert(file.end(), 11, 0x00);
    const std::size_t at = file.size();
    file.insert(file.end(), image.begin(), image.end());
    // Bytes after the block make sure its size is taken from its own header and not from the end
    // of the file.
    file.insert(file.end(), 64, 0xEE);

    const auto found = findVersionBlock(file);
    ASSERT_TRUE(found);
    // Comparing addresses shows that the result is a view into the file's bytes, not a copy, so
    // the file vector must outlive it.
    EXPECT_EQ(found->data(), file.data() + at);
    EXPECT_EQ(found->size(), image.size());
    EXPECT_EQ(stringAt(*found, "\\StringFileInfo\\040904E4\\InternalName"), "OMBRELO");
}

TEST(VersionBlock, RejectsEveryTruncationAndBadSizes)
{
    const std::vector<BYTE> image = build(playerInfo());
    // Tries every length from zero to one byte short of the whole, so the cut falls once in each
    // header, key, value and pad.
    for (std::size_t length = 0; length < image.size(); ++length) {
        const std::vector<BYTE> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(findVersionBlock(cut)) << "cut at " << length;
    }

    struct Case {
        const char* what;
        std::size_t offset; // of a WORD in the image
        WORD value;
    };
    // Offsets 0 and 2 are the root's total and value lengths. StringFileInfo starts at 72, after
    // 20 bytes of header and key and 52 of fixed info; its own header and padded key take 20 more,
    // so the table is at 92 and its value length at 94. A root total of 60 cannot hold those 72
    // bytes, and a total of 6 leaves only two bytes for a key.
    const Case cases[] = {
        { "root longer than the bytes", 0, static_cast<WORD>(image.size() + 4) },
        { "root shorter than its value", 0, 60 },
        { "fixed info of another size", 2, 48 },
        { "StringFileInfo past its parent", 72, 0xFFF0 },
        { "StringFileInfo too short for its key", 72, 6 },
        { "table value past the table", 92 + 2, 0x4000 },
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bad = image;
        // Patches the WORD low byte first, as the block stores it; for 0xFFF0 that is 0xF0, then
        // 0xFF.
        bad[c.offset] = static_cast<BYTE>(c.value & 0xFF);
        bad[c.offset + 1] = static_cast<BYTE>(c.value >> 8);
        EXPECT_FALSE(isValidVersionBlock(bad)) << c.what;
        EXPECT_FALSE(findVersionBlock(bad)) << c.what;
    }
}

// This test program embeds a block of its own through the build step; it must
// survive linking and be found in the file.
TEST(VersionBlock, EmbeddedBlockSurvivesLinking)
{
    std::ifstream in("/proc/self/exe", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<BYTE> self((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(self.empty());
    const auto found = findVersionBlock(self);
    ASSERT_TRUE(found);
    EXPECT_EQ(stringAt(*found, "\\StringFileInfo\\040904E4\\InternalName"), "VERTEST");
    EXPECT_EQ(stringAt(*found, "\\StringFileInfo\\040904E4\\Comments"), "a value with spaces, and = signs");
    const auto fixed = queryVersionValue(*found, "\\");
    ASSERT_TRUE(fixed);
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, fixed->data(), sizeof info);
    EXPECT_EQ(info.dwFileVersionMS, 0x00020003u);
    EXPECT_EQ(info.dwFileVersionLS, 0x00040005u);
    EXPECT_EQ(info.dwProductVersionMS, 0x00020003u);
    EXPECT_EQ(info.dwFileType, VFT_DLL);
}

namespace {

// The test program copied onto drive C:, with a file that has no block.
class VersionApiTest : public testing::Test {
protected:
    // The directory has to exist before copy_file runs. The names created here differ in case from
    // those the tests ask for, so the DOS paths must be matched without regard to case.
    void SetUp() override
    {
        std::filesystem::create_directories(m_drives.linuxPath('C', "PROG"));
        std::filesystem::copy_file("/proc/self/exe", m_drives.linuxPath('C', "PROG/VerTest.exe"));
        std::ofstream(m_drives.linuxPath('C', "PROG/plain.txt")) << "no version block here";
    }

    // A fresh fixture object is made for each test, so no test sees files left by another. Only C
    // is named here, which is why Q: serves as the unknown drive.
    platform::dos::testing::TempDrives m_drives { "C" };
};

// The reported length counts the NUL, which is dropped. A zero length is handled apart because
// subtracting one from an unsigned zero would wrap to a huge size.
std::string queryString(const std::vector<BYTE>& data, const char* path)
{
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(data.data(), path, &value, &length))
        return "<none>";
    return std::string(static_cast<const char*>(value), length > 0 ? length - 1 : 0);
}

} // namespace

TEST_F(VersionApiTest, ReadsTheBlockOfAFileByItsDosPath)
{
    // Starts at a nonzero value so that the check for 0 proves the call wrote to it.
    DWORD handle = 99;
    const DWORD size = GetFileVersionInfoSize("C:\\prog\\vertest.exe", &handle);
    EXPECT_EQ(handle, 0u);
    ASSERT_GT(size, sizeof(VS_FIXEDFILEINFO));
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfo("C:\\prog\\vertest.exe", handle, size, data.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(data.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020003u);
    EXPECT_EQ(queryString(data, "\\StringFileInfo\\040904E4\\InternalName"), "VERTEST");
    EXPECT_EQ(queryString(data, "\\StringFileInfo\\040904E4\\Nothing"), "<none>");
}

TEST_F(VersionApiTest, FilesWithoutABlockAndShortBuffersFail)
{
    struct Case {
        const char* file;
    };
    const Case cases[]
        = { { "C:\\PROG\\PLAIN.TXT" }, { "C:\\PROG\\MISSING.EXE" }, { "C:\\NODIR\\X.EXE" }, { "Q:\\X.EXE" } };
    for (const Case& c : cases) {
        DWORD handle = 0;
        EXPECT_EQ(GetFileVersionInfoSize(c.file, &handle), 0u) << c.file;
        std::vector<BYTE> data(4096);
        EXPECT_FALSE(GetFileVersionInfo(c.file, 0, static_cast<DWORD>(data.size()), data.data())) << c.file;
    }

    const DWORD size = GetFileVersionInfoSize("C:\\PROG\\VERTEST.EXE", nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> data(size, 0xAA);
    EXPECT_FALSE(GetFileVersionInfo("C:\\PROG\\VERTEST.EXE", 0, size - 1, data.data()));
    EXPECT_EQ(data[0], 0xAA);
}

TEST_F(VersionApiTest, AFifoOrADeviceIsNotReadForABlock)
{
    // Nobody writes the FIFO: a read would wait for ever.
    ASSERT_EQ(::mkfifo(m_drives.linuxPath('C', "PROG/fifo.exe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", m_drives.linuxPath('C', "PROG/zero.exe"));
    for (const char* file : { "C:\\PROG\\FIFO.EXE", "C:\\PROG\\ZERO.EXE" }) {
        EXPECT_EQ(GetFileVersionInfoSize(file, nullptr), 0u) << file;
        std::vector<BYTE> data(4096);
        EXPECT_FALSE(GetFileVersionInfo(file, 0, static_cast<DWORD>(data.size()), data.data())) << file;
    }
}
