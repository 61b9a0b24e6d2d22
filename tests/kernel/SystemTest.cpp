#include "dos/DosPath.h"
#include "dos/testing/TempDrives.h"
#include "kernel/globalmem.h"
#include "kernel/instance.h"
#include "kernel/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A variable the test harness sets; the test fails without it.
std::string testEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        ADD_FAILURE() << name << " is not set: run the test through ctest";
    // The failure above does not end the function, and a null pointer cannot become a std::string.
    return value != nullptr ? value : "";
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Copies the bytes unchanged, line ends included. A file that cannot be opened gives an empty
    // string, just as an empty file does.
    text << in.rdbuf();
    return text.str();
}

std::string dosForm(const std::string& linuxPath)
{
    std::string dos = "Z:" + linuxPath;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

TEST(ModuleFileName, IsTheProgramsDosPath)
{
    platform::dos::reloadDrives();
    // The test program lies outside the test's home, so on Z:.
    const std::string expected = dosForm(fs::canonical("/proc/self/exe").string());
    char buffer[512];
    EXPECT_EQ(GetModuleFileName(0, buffer, sizeof buffer), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(GetModuleFileName(platform::kernel::programInstance(), buffer, sizeof buffer),
        static_cast<int>(expected.size()));

    // Never cut: one byte short is a failure.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetModuleFileName(0, buffer, static_cast<int>(expected.size())), 0);
    EXPECT_EQ(buffer[expected.size() - 1], '#');
    EXPECT_EQ(GetModuleFileName(0x7777, buffer, sizeof buffer), 0); // no such instance
}

TEST(ModuleFileName, FailsOffTheMappedDrives)
{
    platform::dos::testing::TempDrives drives("C"); // Z: unmapped
    char buffer[512];
    EXPECT_EQ(GetModuleFileName(0, buffer, sizeof buffer), 0);
}

TEST(GlobalMemory, AllocateLockUnlockFree)
{
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 256);
    ASSERT_NE(block, 0);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(std::all_of(bytes, bytes + 256, [](unsigned char b) { return b == 0; }));
    bytes[255] = 7;
    EXPECT_EQ(GlobalLock(block), bytes); // locked twice
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block)); // not locked any more
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[255], 7);
    EXPECT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(GlobalFree(block), block); // gone
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x1000000), 0); // larger than the system gives
}

TEST(GlobalMemory, TestSwitchMakesAllocationOrLockingFail)
{
    using platform::kernel::GlobalMemoryFault;
    // The switch stays as set until it is changed, so each setting here replaces the one before.
    platform::kernel::setGlobalMemoryFault(GlobalMemoryFault::allocation);
    EXPECT_EQ(GlobalAlloc(GHND, 256), 0);
    platform::kernel::setGlobalMemoryFault(GlobalMemoryFault::locking);
    // This fault leaves allocation working, so there is a real handle whose lock can fail.
    const HGLOBAL block = GlobalAlloc(GHND, 256);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalLock(block), nullptr);
    // Reset for the tests that follow in this process. The same block now locks, so the failed
    // lock did not damage it.
    platform::kernel::setGlobalMemoryFault(GlobalMemoryFault::none);
    EXPECT_NE(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), 0);
}

class ProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::dos::reloadDrives();
        m_windows = fs::path(testEnvironment("XDG_CONFIG_HOME")) / "ombrelo";
        m_file = m_windows / "proftest.ini";
        fs::remove(m_file);
    }
    void TearDown() override { fs::remove(m_file); }

    fs::path m_windows;
    fs::path m_file;
};

TEST_F(ProfileTest, DirectoriesAreMadeAndShownOnTheirDrive)
{
    fs::remove_all(m_windows);
    const fs::path system = fs::path(testEnvironment("XDG_DATA_HOME")) / "ombrelo" / "system";
    fs::remove_all(system);
    char buffer[260];
    // The test's home is C:, and its config and data directories are in it.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), std::strlen("C:\\config\\ombrelo"));
    EXPECT_STREQ(buffer, "C:\\config\\ombrelo");
    EXPECT_TRUE(fs::is_directory(m_windows));
    EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), std::strlen("C:\\data\\ombrelo\\system"));
    EXPECT_STREQ(buffer, "C:\\data\\ombrelo\\system");
    EXPECT_TRUE(fs::is_directory(system));

    char small[5] = "####";
    EXPECT_EQ(GetWindowsDirectory(small, sizeof small), std::strlen("C:\\config\\ombrelo") + 1); // the size it needs
    EXPECT_STREQ(small, "####");
}

TEST_F(ProfileTest, WritesAndReadsRecentFiles)
{
    EXPECT_TRUE(WritePrivateProfileString("Recent File List", "File1", "C:\\A.OMB", "proftest.ini"));
    EXPECT_TRUE(WritePrivateProfileString("Recent File List", "File2", "C:\\B.OMB", "proftest.ini"));
    EXPECT_EQ(contents(m_file), "[Recent File List]\r\nFile1=C:\\A.OMB\r\nFile2=C:\\B.OMB\r\n");

    char value[64];
    EXPECT_EQ(GetPrivateProfileString("recent file list", "FILE2", "", value, sizeof value, "PROFTEST.INI"), 8);
    EXPECT_STREQ(value, "C:\\B.OMB");
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File3", "none", value, sizeof value, "PROFTEST.INI"), 4);
    EXPECT_STREQ(value, "none");
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File3", nullptr, value, sizeof value, "PROFTEST.INI"), 0);
    EXPECT_STREQ(value, "");
    char small[5];
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File1", "", small, sizeof small, "PROFTEST.INI"), 4);
    EXPECT_STREQ(small, "C:\\A");
    // The full DOS path names the same file.
    EXPECT_EQ(GetPrivateProfileString(
                  "Recent File List", "File1", "", value, sizeof value, "C:\\CONFIG\\OMBRELO\\proftest.ini"),
        8);
}

TEST_F(ProfileTest, ListsSectionsAndKeys)
{
    std::ofstream(m_file, std::ios::binary) << "[One]\r\na=1\r\nbb=2\r\n[Two]\r\n";
    char list[64];
    EXPECT_EQ(GetPrivateProfileString("one", nullptr, "", list, sizeof list, "PROFTEST.INI"), 5);
    EXPECT_EQ(std::string(list, 6), std::string("a\0bb\0\0", 6));
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, "PROFTEST.INI"), 8);
    EXPECT_EQ(std::string(list, 9), std::string("One\0Two\0\0", 9));
    char small[6];
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", small, sizeof small, "PROFTEST.INI"), 4); // size - 2
    EXPECT_EQ(std::string(small, 5), std::string("One\0\0", 5));
}

TEST_F(ProfileTest, IntegersFromValues)
{
    std::ofstream(m_file, std::ios::binary) << "[S]\nplain=42\ntrailing=17 files\nneg=-3\nword=abc\nempty=\n";
    struct Case {
        const char* key;
        UINT value;
    };
    const Case cases[] = {
        { "plain", 42 },
        { "trailing", 17 },
        { "neg", static_cast<UINT>(-3) },
        { "word", 0 },
        { "empty", 0 },
        { "missing", 9 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("s", c.key, 9, "PROFTEST.INI"), c.value) << c.key;
}

TEST_F(ProfileTest, EditsKeepTheRestOfTheFile)
{
    const std::string before = "; written by hand\n[Recent File List]\nfile1=C:\\OLD.OMB\n\n[Other]\nkeep=yes\n";
    std::ofstream(m_file, std::ios::binary) << before;
    ::chmod(m_file.c_str(), 0600);
    EXPECT_TRUE(WritePrivateProfileString("RECENT FILE LIST", "File1", "C:\\NEW.OMB", "PROFTEST.INI"));
    EXPECT_TRUE(WritePrivateProfileString("Other", "added", "1", "PROFTEST.INI"));
    EXPECT_EQ(
        contents(m_file), "; written by hand\n[Recent File List]\nFile1=C:\\NEW.OMB\n\n[Other]\nkeep=yes\nadded=1\r\n");
    struct stat info;
    ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u); // the file keeps its permissions

    EXPECT_TRUE(WritePrivateProfileString("Other", "keep", nullptr, "PROFTEST.INI"));
    EXPECT_TRUE(WritePrivateProfileString("Recent File List", nullptr, nullptr, "PROFTEST.INI"));
    EXPECT_EQ(contents(m_file), "; written by hand\n[Other]\nadded=1\r\n");
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", "PROFTEST.INI"));

    // No temporary file is left beside it.
    for (const auto& entry : fs::directory_iterator(m_windows))
        EXPECT_EQ(entry.path().filename().string().find("proftest.ini."), std::string::npos) << entry.path();
}

TEST_F(ProfileTest, ASectionIsReplacedWhole)
{
    std::ofstream(m_file, std::ios::binary)
        << "; by hand\n[Recent File List]\n; mine\nFile1=C:\\OLD1\nFile2=C:\\OLD2\nfile2=dup\n[Other]\nkeep=yes\n";
    const char section[] = "File1=C:\\NEW.OMB\0File2=\0";
    EXPECT_TRUE(WritePrivateProfileSection("recent file list", section, "PROFTEST.INI"));
    EXPECT_EQ(
        contents(m_file), "; by hand\n[Recent File List]\nFile1=C:\\NEW.OMB\r\nFile2=\r\n; mine\n[Other]\nkeep=yes\n");
    // An empty list leaves the section without keys.
    EXPECT_TRUE(WritePrivateProfileSection("Recent File List", "\0", "PROFTEST.INI"));
    EXPECT_EQ(contents(m_file), "; by hand\n[Recent File List]\n; mine\n[Other]\nkeep=yes\n");
    // A line that is no key and value changes nothing.
    EXPECT_FALSE(WritePrivateProfileSection("Other", "keep=no\0nonsense\0", "PROFTEST.INI"));
    EXPECT_FALSE(WritePrivateProfileSection(nullptr, "a=1\0", "PROFTEST.INI"));
    EXPECT_EQ(contents(m_file), "; by hand\n[Recent File List]\n; mine\n[Other]\nkeep=yes\n");
    EXPECT_TRUE(WritePrivateProfileSection("Other", nullptr, "PROFTEST.INI"));
    EXPECT_TRUE(WritePrivateProfileSection("New", "a=1\0", "PROFTEST.INI"));
    EXPECT_EQ(contents(m_file), "; by hand\n[Recent File List]\n; mine\n\r\n[New]\r\na=1\r\n");
}

TEST_F(ProfileTest, OfTwoWritersOfASectionEachReaderSeesOneWhole)
{
    // Two programs write their lists at once, over and over, while a third
    // reads: every read and the end are one writer's list, never a mix.
    constexpr int Rounds = 40;
    auto writer = [&](char who) {
        for (int round = 0; round < Rounds; ++round) {
            std::string section;
            for (int key = 1; key <= 4; ++key)
                section += "File" + std::to_string(key) + "=" + who + std::to_string(round) + '\0';
            section += '\0';
            if (!WritePrivateProfileSection("Recent File List", section.c_str(), "PROFTEST.INI"))
                std::_Exit(1);
        }
        std::_Exit(0);
    };
    // The file is there before the writers start, so that they and the
    // reader below, which reads it by its name on disk, share one file.
    std::ofstream(m_file, std::ios::binary) << "";
    pid_t writers[2];
    for (int i = 0; i < 2; ++i) {
        writers[i] = ::fork();
        ASSERT_GE(writers[i], 0);
        if (writers[i] == 0)
            writer(i == 0 ? 'a' : 'b');
    }
    auto readList = [&] {
        std::vector<std::string> values;
        for (int key = 1; key <= 4; ++key) {
            char value[32];
            GetPrivateProfileString(
                "Recent File List", ("File" + std::to_string(key)).c_str(), "", value, sizeof value, "PROFTEST.INI");
            values.emplace_back(value);
        }
        return values;
    };
    auto whole = [](const std::vector<std::string>& values) {
        return std::all_of(
            values.begin(), values.end(), [&](const std::string& value) { return value == values.front(); });
    };
    // A key at a time may see two different writes; the whole file at once
    // may not. The reads go on for as long as the writers write.
    int mixed = 0;
    int running = 2;
    while (running > 0) {
        const std::string text = contents(m_file);
        const auto file1 = text.find("File1=");
        if (file1 != std::string::npos) {
            const std::string first = text.substr(file1 + 6, text.find('\r', file1) - file1 - 6);
            for (int key = 2; key <= 4; ++key)
                mixed += text.find("File" + std::to_string(key) + "=" + first + "\r\n") == std::string::npos;
        }
        for (pid_t& child : writers) {
            int status = 0;
            if (child > 0 && ::waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                child = 0;
                --running;
            }
        }
    }
    EXPECT_EQ(mixed, 0);
    EXPECT_FALSE(fs::exists(m_windows / "PROFTEST.INI"));
    const auto last = readList();
    EXPECT_TRUE(whole(last)) << last[0] << " " << last[1] << " " << last[2] << " " << last[3];
    EXPECT_TRUE(last[0] == "a" + std::to_string(Rounds - 1) || last[0] == "b" + std::to_string(Rounds - 1)) << last[0];
}

// Sets or clears the immutable flag of a directory: nobody, root included,
// can then create or rename files in it.
bool setImmutable(const fs::path& directory, bool on)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Changes one bit of the flags just read, so the directory's other flags survive. If reading
    // failed, the set below is not tried.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

TEST_F(ProfileTest, FailedWriteKeepsTheOldFile)
{
    platform::dos::testing::TempDrives drives("C");
    const fs::path directory = drives.linuxPath('C', "locked");
    fs::create_directory(directory);
    std::ofstream(directory / "app.ini", std::ios::binary) << "[S]\nk=old\n";
    // Setting this flag needs a privilege as well as a file system that supports it, so many runs
    // end here.
    if (!setImmutable(directory, true))
        GTEST_SKIP() << "the file system cannot make a directory immutable here";
    // The flag bars new names in the directory but not writes to app.ini itself, so the failure
    // expected here depends on the new text going through another file. The result is judged only
    // after the flag is cleared, since until then the directory cannot be emptied.
    const BOOL written = WritePrivateProfileString("S", "k", "new", "C:\\locked\\app.ini");
    setImmutable(directory, false);
    EXPECT_FALSE(written);
    EXPECT_EQ(contents(directory / "app.ini"), "[S]\nk=old\n");
    // One entry means that app.ini is alone, with no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
}

TEST_F(ProfileTest, AFileThatCannotBeUsedIsNeitherReadNorReplaced)
{
    struct Case {
        const char* name; // of the profile file
        void (*make)(const fs::path& path);
        const char* reason;
    };
    const Case cases[] = {
        { "fifo.ini", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file" },
        { "zero.ini", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, "not a regular file" },
        { "sparse.ini",
            [](const fs::path& path) {
                std::ofstream(path, std::ios::binary) << "[Recent File List]\r\nFile1=C:\\A.OMB\r\n";
                fs::resize_file(path, std::uintmax_t(1) << 30);
            },
            "larger than 1 MiB" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_windows / c.name;
        c.make(path);
        struct stat before;
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);

        testing::internal::CaptureStderr();
        char value[64];
        EXPECT_EQ(GetPrivateProfileString("Recent File List", "File1", "none", value, sizeof value, c.name), 4);
        EXPECT_STREQ(value, "none");
        EXPECT_EQ(GetPrivateProfileInt("Recent File List", "File1", 7, c.name), 7u);
        EXPECT_FALSE(WritePrivateProfileString("Recent File List", "File1", "C:\\B.OMB", c.name));
        // Said once, however often the program asks.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string(program_invocation_short_name) + ": " + path.string() + ": " + c.reason
                + "; it is neither read nor written\n");

        struct stat after;
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        fs::remove(path);
    }
}

TEST_F(ProfileTest, AProfileThatIsALinkStaysOneAndItsTargetChanges)
{
    // Settings kept elsewhere (a dotfiles checkout) and linked into place.
    const fs::path kept = m_windows / "kept";
    fs::create_directories(kept);
    std::ofstream(kept / "proftest.ini", std::ios::binary) << "; mine\r\n[S]\r\nk=old\r\n";
    // A relative target is resolved from the link's own directory, so this leads to the file in
    // kept.
    fs::create_symlink("kept/proftest.ini", m_file);
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "new", "PROFTEST.INI"));
    // Renaming a new file over the link's name would have turned it into a regular file and left
    // the target old.
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(contents(kept / "proftest.ini"), "; mine\r\n[S]\r\nk=new\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(kept), fs::directory_iterator()), 1);
    fs::remove_all(kept);
}

TEST_F(ProfileTest, RemovingFromAMissingFileCreatesNothing)
{
    // Removing what is not there counts as success, and no empty file may appear as a side effect.
    EXPECT_TRUE(WritePrivateProfileString("S", "k", nullptr, "PROFTEST.INI"));
    EXPECT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, "PROFTEST.INI"));
    EXPECT_FALSE(fs::exists(m_file));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "Q:\\nodrive.ini"));
}

} // namespace
