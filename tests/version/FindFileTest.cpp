#include "InstallTestSupport.h"
#include "dos/testing/TempDrives.h"
#include "kernel/profile.h"
#include "version/ver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <string>

using namespace installtest;

namespace {

// An install directory C:\APP, a Windows directory C:\WIN and the system
// directory of a data home on drive C:.
class FindFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The old value is saved and the variable replaced before GetSystemDirectory is called,
        // because the system directory is expected below the data home.
        const char* data = std::getenv("XDG_DATA_HOME");
        m_savedDataHome = data != nullptr ? data : "";
        ::setenv("XDG_DATA_HOME", m_drives.linuxPath('C', "DATA").c_str(), 1);
        for (const char* directory : { "APP", "WIN", "DATA/ombrelo/system" })
            std::filesystem::create_directories(m_drives.linuxPath('C', directory));
        char system[260];
        ASSERT_GT(GetSystemDirectory(system, sizeof system), 0u);
        m_system = system;
    }
    void TearDown() override { ::setenv("XDG_DATA_HOME", m_savedDataHome.c_str(), 1); }

    void put(const std::string& relative) { writeBytes(m_drives.linuxPath('C', relative), { 'x' }); }

    platform::dos::testing::TempDrives m_drives { "C" };
    std::string m_savedDataHome;
    std::string m_system;
};

} // namespace

TEST_F(FindFileTest, FindsTheExistingCopyAndRecommendsWhereToInstall)
{
    struct Case {
        const char* name;
        UINT flags;
        const char* existing; // below C:\, or nullptr
        std::string cur;
        std::string dest;
        UINT result;
    };
    const Case cases[] = {
        { "application file, none yet", 0, nullptr, "", "C:\\APP", 0 },
        { "application file, installed", 0, "APP/LIB.DLL", "C:\\APP", "C:\\APP", 0 },
        { "application file in the Windows directory", 0, "WIN/LIB.DLL", "C:\\WIN", "C:\\APP", VFF_CURNEDEST },
        { "shared file, none yet", VFFF_ISSHAREDFILE, nullptr, "", m_system, 0 },
        { "shared file, installed", VFFF_ISSHAREDFILE, "DATA/ombrelo/system/LIB.DLL", m_system, m_system, 0 },
        { "shared file beside the application", VFFF_ISSHAREDFILE, "APP/LIB.DLL", "C:\\APP", m_system, VFF_CURNEDEST },
    };
    for (const Case& c : cases) {
        if (c.existing != nullptr)
            put(c.existing);
        char cur[260] = "junk";
        char dest[260] = "junk";
        UINT curLen = sizeof cur;
        UINT destLen = sizeof dest;
        EXPECT_EQ(VerFindFile(c.flags, "lib.dll", "C:\\WIN", "C:\\APP", cur, &curLen, dest, &destLen), c.result)
            << c.name;
        EXPECT_EQ(cur, c.cur) << c.name;
        EXPECT_EQ(dest, c.dest) << c.name;
        EXPECT_EQ(curLen, c.cur.size() + 1) << c.name;
        EXPECT_EQ(destLen, c.dest.size() + 1) << c.name;
        if (c.existing != nullptr)
            std::filesystem::remove(m_drives.linuxPath('C', c.existing));
    }
}

TEST_F(FindFileTest, SearchesThePathLast)
{
    // The tool is in neither the Windows nor the application directory, so PATH has to supply it.
    // Its relative first entry must not stop the search, and the Linux path of the match has to
    // come back as a DOS path.
    put("BIN/TOOL.EXE");
    const char* path = std::getenv("PATH");
    const std::string saved = path != nullptr ? path : "";
    ::setenv("PATH", ("relative:" + m_drives.linuxPath('C', "BIN")).c_str(), 1);
    char cur[260];
    char dest[260];
    UINT curLen = sizeof cur;
    UINT destLen = sizeof dest;
    // The result is held until PATH is restored, so the checks below run with the old environment
    // in place.
    const UINT result = VerFindFile(0, "TOOL.EXE", "C:\\WIN", "C:\\APP", cur, &curLen, dest, &destLen);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(result, VFF_CURNEDEST);
    EXPECT_STREQ(cur, "C:\\BIN");
}

TEST_F(FindFileTest, ABufferTooSmallGetsNothingAndTheSizeItNeeds)
{
    put("APP/LIB.DLL");
    char cur[4] = "abc";
    char dest[260];
    UINT curLen = sizeof cur;
    UINT destLen = sizeof dest;
    EXPECT_EQ(VerFindFile(0, "LIB.DLL", "C:\\WIN", "C:\\APP", cur, &curLen, dest, &destLen), VFF_BUFFTOOSMALL);
    EXPECT_STREQ(cur, "");
    EXPECT_EQ(curLen, 7u);
    EXPECT_STREQ(dest, "C:\\APP");

    destLen = 0;
    EXPECT_EQ(VerFindFile(0, "LIB.DLL", "C:\\WIN", "C:\\APP", dest, &destLen, dest, &destLen) & VFF_BUFFTOOSMALL,
        VFF_BUFFTOOSMALL);
}

// The blocks our build embeds, read back from the files it ships.
TEST(BuiltFiles, CarryTheirVersionBlocks)
{
    struct Case {
        const char* file;
        // Each DWORD packs two 16-bit parts, high part first: 0x0002001F is 2.31, and 0x00010000
        // with 0x00000002 is 1.0.0.2.
        DWORD versionMS;
        DWORD versionLS;
        DWORD type;
        const char* internalName;
    };
    const Case cases[] = {
        { "ombrelo.exe", 0x00010000, 0x00000002, VFT_APP, "OMBRELO" },
        { "ctl3dv2.dll", 0x0002001F, 0x00000000, VFT_DLL, "CTL3DV2" },
    };
    const char* disk = std::getenv("OMBRELO_DISK_DIR");
    // The test fails, rather than skips, when the directory of built files is not given.
    ASSERT_NE(disk, nullptr);
    platform::dos::testing::TempDrives drives { "C" };
    for (const Case& c : cases) {
        std::filesystem::copy_file(std::string(disk) + "/" + c.file, drives.linuxPath('C', c.file));
        const std::string dosPath = std::string("C:\\") + c.file;
        const DWORD size = GetFileVersionInfoSize(dosPath.c_str(), nullptr);
        ASSERT_GT(size, 0u) << c.file;
        std::vector<BYTE> data(size);
        ASSERT_TRUE(GetFileVersionInfo(dosPath.c_str(), 0, size, data.data())) << c.file;
        void* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValue(data.data(), "\\", &value, &length)) << c.file;
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        EXPECT_EQ(fixed->dwFileVersionMS, c.versionMS) << c.file;
        EXPECT_EQ(fixed->dwFileVersionLS, c.versionLS) << c.file;
        EXPECT_EQ(fixed->dwFileType, c.type) << c.file;
        // The key joins language and code page in hexadecimal: 0409 and 04E4, which is 1252.
        ASSERT_TRUE(VerQueryValue(data.data(), "\\StringFileInfo\\040904E4\\InternalName", &value, &length)) << c.file;
        EXPECT_STREQ(static_cast<const char*>(value), c.internalName) << c.file;
    }
}

// A block from outside our build, byte by byte, amid other bytes of a file.
TEST(BuiltFiles, ReadsAFixtureBlock)
{
    std::vector<BYTE> fixture = {
        'M', 'Z', 0, 0, 0, 0, 0, 0, // bytes before the block
        // VS_VERSION_INFO: total 108, value 52, key of 16 bytes
        108, 0, 52, 0, 'V', 'S', '_', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '_', 'I', 'N', 'F', 'O', 0, 0, 0, 0,
        0,                                              // signature, set below
        0x00, 0x00, 0x01, 0x00,                         // structure version
        0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x00, // file version 3.10.7.0
        0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x00, // product version 3.10.7.0
        0x3F, 0, 0, 0, 0x02, 0, 0, 0,                   // flags mask, flags: pre-release
        0x01, 0x00, 0x01, 0x00,                         // OS: 16-bit Windows on DOS
        0x03, 0, 0, 0, 0x0A, 0, 0, 0,                   // type driver, subtype 10
        0, 0, 0, 0, 0, 0, 0, 0,                         // date
        // VarFileInfo: total 36, key 12 bytes
        36, 0, 0, 0, 'V', 'a', 'r', 'F', 'i', 'l', 'e', 'I', 'n', 'f', 'o', 0,
        // Translation: total 20, value 4: German, code page 1252
        20, 0, 4, 0, 'T', 'r', 'a', 'n', 's', 'l', 'a', 't', 'i', 'o', 'n', 0, 0x07, 0x04, 0xE4, 0x04, 'e', 'n',
        'd', // bytes after it
    };
    // Set only now, so that the test program itself holds no second block.
    const BYTE signature[] = { 0xBD, 0x04, 0xEF, 0xFE };
    std::copy(std::begin(signature), std::end(signature), fixture.begin() + 28);
    platform::dos::testing::TempDrives drives { "C" };
    writeBytes(drives.linuxPath('C', "FIXTURE.DRV"), fixture);
    const DWORD size = GetFileVersionInfoSize("C:\\FIXTURE.DRV", nullptr);
    ASSERT_EQ(size, 108u);
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfo("C:\\FIXTURE.DRV", 0, size, data.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(data.data(), "\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x0003000Au);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00070000u);
    EXPECT_EQ(fixed->dwFileFlags, VS_FF_PRERELEASE);
    EXPECT_EQ(fixed->dwFileType, VFT_DRV);
    EXPECT_EQ(fixed->dwFileSubtype, 10u);
    ASSERT_TRUE(VerQueryValue(data.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0407);
    EXPECT_EQ(static_cast<const WORD*>(value)[1], 1252);
}
