#include "dos/DosPath.h"
#include "dos/testing/TempDrives.h"
#include "dos/dos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace platform::dos;
using platform::dos::testing::TempDrives;
namespace fs = std::filesystem;

namespace {

// Drive 0 means the current drive, 1 is A:, so 3 is C: and 4 is D:. A failure comes back as text
// with its errno, so a failed comparison shows the cause. The size passed must not exceed the 300
// bytes of the buffer.
std::string cwd(int drive = 0, int size = 128)
{
    char buffer[300];
    if (_getdcwd(drive, buffer, size) == nullptr)
        return "<error " + std::to_string(errno) + ">";
    return buffer;
}

std::string dosOf(const std::string& linuxPath)
{
    auto path = linuxToDosPath(linuxPath);
    return path ? path.value() : "<error " + std::to_string(path.error().code) + ">";
}

TEST(Drives, DefaultsAreHomeAndRoot)
{
    // No [Drives] section: C: is the home directory, Z: is /. The working
    // directory of a test is its home, so it starts at C:\.
    reloadDrives();
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(cwd(), "C:\\");
    EXPECT_EQ(dosOf("/usr/share"), "Z:\\usr\\share");
    EXPECT_EQ(dosOf(fs::current_path().string() + "/sub"), "C:\\sub");
    auto root = resolveDosPath("Z:\\");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->linuxPath, "/");
}

TEST(Drives, StartsInTheDirectoryThatHoldsTheWorkingDirectory)
{
    TempDrives drives("CD");
    fs::create_directories(drives.linuxPath('D', "Music/Old"));
    const fs::path saved = fs::current_path();
    fs::current_path(drives.linuxPath('D', "Music/Old"));
    reloadDrives();
    EXPECT_EQ(_getdrive(), 4);
    EXPECT_EQ(cwd(), "D:\\Music\\Old");
    EXPECT_EQ(cwd(3), "C:\\");
    fs::current_path(saved);
}

TEST(Drives, ChangingDriveNeedsAMappedLetter)
{
    TempDrives drives("CE");
    unsigned drive = 0, count = 0;
    _dos_getdrive(&drive);
    EXPECT_EQ(drive, 3u);
    _dos_setdrive(5, &count);
    // The count is that of the possible letters, 26, though only C: and E: are mapped.
    EXPECT_EQ(count, 26u);
    _dos_getdrive(&drive);
    EXPECT_EQ(drive, 5u);
    // Zero lies below A:, 4 is the unmapped D:, and 27 and 1000 lie beyond Z:. The test reads the
    // drive back after each call, which must still be E:, the last good choice.
    for (unsigned bad : { 0u, 4u, 27u, 1000u }) {
        _dos_setdrive(bad, &count);
        _dos_getdrive(&drive);
        EXPECT_EQ(drive, 5u) << bad;
    }
    EXPECT_EQ(_chdrive(4), -1);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_EQ(_chdrive(3), 0);
    EXPECT_EQ(_getdrive(), 3);
}

TEST(Drives, ChdirPerDrive)
{
    TempDrives drives("CD");
    fs::create_directories(drives.linuxPath('C', "Sounds/Sub"));
    fs::create_directories(drives.linuxPath('D', "Other"));
    struct Step {
        const char* path;
        int result;
        const char* currentC;
        const char* currentD;
    };
    const Step steps[] = {
        { "Sounds", 0, "C:\\Sounds", "D:\\" },
        { "sub", 0, "C:\\Sounds\\Sub", "D:\\" }, // case found on disk
        { "..", 0, "C:\\Sounds", "D:\\" },
        { ".\\SUB\\.", 0, "C:\\Sounds\\Sub", "D:\\" },
        { "\\", 0, "C:\\", "D:\\" },
        { "\\Sounds\\Sub", 0, "C:\\Sounds\\Sub", "D:\\" },
        { "\\Sounds\\Sub\\..\\..", 0, "C:\\", "D:\\" },
        { "\\SOUNDS/sub", 0, "C:\\Sounds\\Sub", "D:\\" }, // either slash
        { "D:OTHER", 0, "C:\\Sounds\\Sub", "D:\\Other" }, // the other drive only
        { "D:..", 0, "C:\\Sounds\\Sub", "D:\\" },
        { "D:\\..", -1, "C:\\Sounds\\Sub", "D:\\" }, // above the root
        { "C:\\Missing", -1, "C:\\Sounds\\Sub", "D:\\" },
        { "Q:\\", -1, "C:\\Sounds\\Sub", "D:\\" }, // not mapped
        { "", -1, "C:\\Sounds\\Sub", "D:\\" },
    };
    for (const auto& step : steps) {
        EXPECT_EQ(_chdir(step.path), step.result) << step.path;
        EXPECT_EQ(cwd(3), step.currentC) << step.path;
        EXPECT_EQ(cwd(4), step.currentD) << step.path;
        EXPECT_EQ(_getdrive(), 3) << step.path;
    }
    std::ofstream(drives.linuxPath('C', "file.txt")) << "x";
    EXPECT_EQ(_chdir("C:\\file.txt"), -1);
    EXPECT_EQ(errno, ENOTDIR);
}

TEST(Drives, CurrentDirectoryMustFitTheBuffer)
{
    TempDrives drives("C");
    fs::create_directories(drives.linuxPath('C', "abc"));
    ASSERT_EQ(_chdir("ABC"), 0);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(_getcwd(buffer, 6), nullptr); // "C:\abc" needs 7 bytes
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(_getcwd(buffer, 7), buffer);
    EXPECT_STREQ(buffer, "C:\\abc");
    EXPECT_EQ(_getdcwd(7, buffer, 7), nullptr);
    EXPECT_EQ(errno, ENODEV);

    char* allocated = _getcwd(nullptr, 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_STREQ(allocated, "C:\\abc");
    std::free(allocated);
}

TEST(Drives, FullPathByNames)
{
    TempDrives drives("CD");
    fs::create_directories(drives.linuxPath('C', "Dir"));
    ASSERT_EQ(_chdir("Dir"), 0);
    struct Case {
        const char* path;
        const char* full; // nullptr: fails
    };
    const Case cases[] = {
        { "a.wav", "C:\\Dir\\a.wav" }, { "..\\b\\.\\c.mid", "C:\\b\\c.mid" }, { "\\x\\y", "C:\\x\\y" },
        { "d:rel", "D:\\rel" }, { "D:\\", "D:\\" }, { "c:/one/two/", "C:\\one\\two" }, { "", "C:\\Dir" },
        { "\\..", nullptr }, { "Q:x", nullptr },
        { "bad\xFF", "C:\\Dir\\bad\xFF" }, // a Windows-1252 name, kept as it is
    };
    for (const auto& c : cases) {
        char buffer[64];
        const char* result = _fullpath(buffer, c.path, sizeof buffer);
        if (c.full == nullptr) {
            EXPECT_EQ(result, nullptr) << c.path;
        } else {
            ASSERT_NE(result, nullptr) << c.path;
            EXPECT_STREQ(result, c.full) << c.path;
        }
    }
    char small[5];
    EXPECT_EQ(_fullpath(small, "abcdef", sizeof small), nullptr);
    EXPECT_EQ(errno, ERANGE);
}

TEST(Drives, NamesThatAreNotUtf8AreWindows1252)
{
    TempDrives drives("C");
    fs::create_directories(drives.linuxPath('C', "M\xC3\xBAsica"));
    std::ofstream(drives.linuxPath('C', "M\xC3\xBAsica/canci\xC3\xB3n.wav")) << "x";
    std::ofstream(drives.linuxPath('C', "caf\xE9.wav")) << "latin-1";
    // Two names that differ in case only, neither of them in Windows-1252.
    std::ofstream(drives.linuxPath('C', "NA\xC3\x8FVE.wav")) << "upper";
    std::ofstream(drives.linuxPath('C', "na\xC3\xAFve.wav")) << "lower";
    struct Case {
        const char* dos;
        const char* linux; // relative to the root
        bool exists;
    };
    const Case cases[] = {
        // A list written on Windows: U acute and O acute in code page 1252,
        // the names on disk in UTF-8 and another case.
        { "C:\\M\xDASICA\\CANCI\xD3N.WAV", "M\xC3\xBAsica/canci\xC3\xB3n.wav", true },
        { "C:\\M\xFAsica\\canci\xF3n.wav", "M\xC3\xBAsica/canci\xC3\xB3n.wav", true },
        { "C:\\M\xC3\xBAsica\\CANCI\xC3\x93N.WAV", "M\xC3\xBAsica/canci\xC3\xB3n.wav", true },
        // A Latin-1 name on disk: by its bytes, by its UTF-8 form in any case.
        { "C:\\caf\xE9.wav", "caf\xE9.wav", true },
        { "C:\\caf\xC3\xA9.wav", "caf\xE9.wav", true },
        { "C:\\CAF\xC3\x89.WAV", "caf\xE9.wav", true },
        // The exact bytes come first, then their Windows-1252 reading, then
        // the first name equal without regard to case.
        { "C:\\NA\xC3\x8FVE.wav", "NA\xC3\x8FVE.wav", true },
        { "C:\\na\xEFve.wav", "na\xC3\xAFve.wav", true },
        { "C:\\NA\xCFVE.wav", "NA\xC3\x8FVE.wav", true },
        { "C:\\M\xDASICA\\nada.wav", "M\xC3\xBAsica/nada.wav", false },
    };
    for (const auto& c : cases) {
        auto location = resolveDosPath(c.dos);
        ASSERT_TRUE(location) << c.dos;
        EXPECT_EQ(location->linuxPath, drives.linuxPath('C', c.linux)) << c.dos;
        EXPECT_EQ(location->exists(), c.exists) << c.dos;
    }
}

TEST(Drives, PathsResolveWithoutRegardToCase)
{
    TempDrives drives("C");
    fs::create_directories(drives.linuxPath('C', "Sounds/Jazz"));
    std::ofstream(drives.linuxPath('C', "Sounds/Jazz/Take5.WAV")) << "x";
    std::ofstream(drives.linuxPath('C', "Sounds/same")) << "lower";
    std::ofstream(drives.linuxPath('C', "Sounds/SAME")) << "upper";
    fs::create_directory_symlink(drives.linuxPath('C', "Sounds"), drives.linuxPath('C', "Link"));
    struct Case {
        const char* dos;
        const char* linux; // relative to the root; nullptr: fails
        bool exists;
    };
    const Case cases[] = {
        { "C:\\SOUNDS\\JAZZ\\TAKE5.WAV", "Sounds/Jazz/Take5.WAV", true },
        { "c:\\sounds\\jazz\\take5.wav", "Sounds/Jazz/Take5.WAV", true },
        { "C:\\Sounds\\SAME", "Sounds/SAME", true }, // the exact case first
        { "C:\\Sounds\\same", "Sounds/same", true }, { "C:\\sounds\\New.txt", "Sounds/New.txt", false },
        { "C:\\nothere\\New.txt", nullptr, false },
        { "C:\\Sounds\\\xC3\x28", "Sounds/\xC3\x28", false }, // not UTF-8, and not there
        { "C:\\Sounds\\caf\xC3\xA9", "Sounds/caf\xC3\xA9", false },
        { "C:\\Sounds\\Jazz\\Take5.WAV", "Sounds/Jazz/Take5.WAV", true }, // exact throughout
        { "C:\\Sounds\\Jazz\\take5.wav", "Sounds/Jazz/Take5.WAV", true }, // only the last differs
        { "C:\\Sounds\\Jazz\\Take6.WAV", "Sounds/Jazz/Take6.WAV", false },
        { "C:\\Sounds\\Jazz\\..\\SAME", "Sounds/SAME", true }, // ".." by the names
        { "C:\\Sounds/.\\Jazz//Take5.WAV", "Sounds/Jazz/Take5.WAV", true },
        { "C:\\Link\\Jazz\\Take5.WAV", "Link/Jazz/Take5.WAV", true }, // a link stays by its name
        { "C:\\Link\\Jazz\\..\\same", "Link/same", true }, { "C:\\Sounds\\same\\x", nullptr, false }, // below a file
    };
    for (const auto& c : cases) {
        auto location = resolveDosPath(c.dos);
        if (c.linux == nullptr) {
            EXPECT_FALSE(location) << c.dos;
            continue;
        }
        ASSERT_TRUE(location) << c.dos;
        EXPECT_EQ(location->linuxPath, drives.linuxPath('C', c.linux)) << c.dos;
        EXPECT_EQ(location->exists(), c.exists) << c.dos;
    }
    EXPECT_EQ(resolveDosPath("C:\\SOUNDS\\JAZZ")->dosPath(), "C:\\Sounds\\Jazz");
    EXPECT_EQ(resolveDosPath("C:\\Sounds\\Jazz\\Take5.WAV")->dosPath(), "C:\\Sounds\\Jazz\\Take5.WAV");
    ASSERT_EQ(_chdir("C:\\Sounds"), 0);
    auto relative = resolveDosPath("Jazz\\Take5.WAV");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->dosPath(), "C:\\Sounds\\Jazz\\Take5.WAV");
    EXPECT_EQ(relative->existing, 3u);
    EXPECT_EQ(resolveDosPath("Q:\\x").error().code, ENODEV);
    EXPECT_EQ(resolveDosPath(std::string_view("C:\\a\0b", 6)).error().code, EINVAL);
}

TEST(Drives, LinuxPathsMapToTheDriveWithTheLongestRoot)
{
    // D: inside C: as well: a path under D's root is shown on D:.
    TempDrives drives("C");
    const std::string nested = drives.linuxPath('C', "inner");
    fs::create_directories(nested);
    std::ofstream(drives.iniPath()) << "[Drives]\nC=" << drives.root('C') << "\nD=" << nested << "\nZ=\n";
    reloadDrives();
    EXPECT_EQ(dosOf(nested + "/x/y.wav"), "D:\\x\\y.wav");
    EXPECT_EQ(dosOf(drives.linuxPath('C', "innerly")), "C:\\innerly");
    EXPECT_EQ(dosOf(drives.root('C')), "C:\\");
    EXPECT_FALSE(linuxToDosPath("/etc/passwd")); // Z: is unmapped here
    EXPECT_FALSE(linuxToDosPath(drives.linuxPath('C', "back\\slash")));
}

TEST(Drives, CreateTestAndRemove)
{
    TempDrives drives("C");
    EXPECT_EQ(_mkdir("C:\\ombrelo"), 0);
    EXPECT_TRUE(fs::is_directory(drives.linuxPath('C', "ombrelo")));
    EXPECT_EQ(_mkdir("C:\\OMBRELO"), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(_mkdir("C:\\ombrelo\\a\\b"), -1); // one level at a time
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_mkdir("c:"), -1);

    std::ofstream(drives.linuxPath('C', "ombrelo/File.txt")) << "x";
    EXPECT_EQ(_access("C:\\OMBRELO\\FILE.TXT", _ACCESS_EXISTS), 0);
    EXPECT_EQ(_access("C:\\OMBRELO", _ACCESS_EXISTS), 0);
    EXPECT_EQ(_access("C:\\OMBRELO\\none", _ACCESS_EXISTS), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_access("C:\\OMBRELO\\FILE.TXT", _ACCESS_READ | _ACCESS_WRITE), 0);

    ASSERT_EQ(_chdir("C:\\ombrelo"), 0);
    EXPECT_EQ(_unlink("file.txt"), 0);
    EXPECT_FALSE(fs::exists(drives.linuxPath('C', "ombrelo/File.txt")));
    EXPECT_EQ(_unlink("FILE.TXT"), -1);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
