#include "InstallTestSupport.h"
#include "PrivateMounts.h"
#include "dos/testing/TempDrives.h"
#include "base/Sha256.h"
#include "version/InstallFault.h"
#include "version/ver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <regex>
#include <sys/inotify.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace installtest;
using platform::version::VersionInfo;

namespace {

// A distribution disk C:\DISK, an install directory C:\OMBRELO and another
// directory C:\OLD for copies found elsewhere.
class InstallTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* directory : { "DISK", "OMBRELO", "OLD" })
            std::filesystem::create_directories(path(directory));
    }

    // Takes a path relative to the root of C:, with forward slashes, and returns the Linux path
    // behind it, for setting up and inspecting files without the DOS calls.
    std::string path(const std::string& relative) const { return m_drives.linuxPath('C', relative); }

    // One VerInstallFile of LIB.DLL from the disk into the install directory.
    DWORD install(UINT flags, const char* srcName = "LIB.DLL", const char* srcDir = "C:\\DISK", const char* curDir = "")
    {
        return VerInstallFile(flags, srcName, "LIB.DLL", srcDir, "C:\\OMBRELO", curDir, m_tmpFile, &m_tmpLen);
    }

    platform::dos::testing::TempDrives m_drives { "C" };
    // Receives the name, without a directory, of the temporary copy that a refused install leaves
    // in the destination directory.
    char m_tmpFile[260] = "";
    UINT m_tmpLen = sizeof m_tmpFile;
};

} // namespace

TEST_F(InstallTest, InstallsAFreshFileWholeAndLeavesNothingElse)
{
    // The second argument makes the contents differ between files, so comparing bytes tells which
    // file ended up installed.
    const auto bytes = versionedFile(libraryInfo("2.0.0.0"), "new");
    writeBytes(path("DISK/LIB.DLL"), bytes);
    ::chmod(path("DISK/LIB.DLL").c_str(), 0555);

    EXPECT_EQ(install(VIFF_DONTDELETEOLD), 0u);
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), bytes);
    // A single name in the listing shows that no temporary copy stayed behind.
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });
    EXPECT_STREQ(m_tmpFile, "");
    struct stat info {};
    ASSERT_EQ(::stat(path("OMBRELO/LIB.DLL").c_str(), &info), 0);
    // The source has mode 0555, so the execute bit has to be carried over and the owner's write
    // bit added.
    EXPECT_EQ(info.st_mode & 0100, 0100u) << "a program stays executable";
    EXPECT_EQ(info.st_mode & 0200, 0200u) << "and writable, so that it can be replaced again";
}

TEST_F(InstallTest, AnOlderSourceLeavesATemporaryCopyThatAForcedRetryInstalls)
{
    const auto oldBytes = versionedFile(libraryInfo("1.0.0.0"), "old");
    const auto newBytes = versionedFile(libraryInfo("2.0.0.0"), "new");
    writeBytes(path("DISK/LIB.DLL"), oldBytes);
    writeBytes(path("OMBRELO/LIB.DLL"), newBytes);

    const DWORD refused = install(VIFF_DONTDELETEOLD, "LIB.DLL", "C:\\DISK", "C:\\OMBRELO");
    EXPECT_EQ(refused, VIF_SRCOLD | VIF_TEMPFILE);
    ASSERT_TRUE(std::regex_match(m_tmpFile, std::regex("VER[0-9A-Z]{5}\\.TMP"))) << m_tmpFile;
    // The name has 12 characters, VER, five more and .TMP, so the length comes back as 13.
    EXPECT_EQ(m_tmpLen, std::strlen(m_tmpFile) + 1);
    EXPECT_EQ(readBytes(path("OMBRELO/") + m_tmpFile), oldBytes);
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), newBytes) << "the newer copy is not touched";

    // Copy Anyway: the temporary copy itself, from the destination directory.
    char source[260];
    // m_tmpFile is also the output buffer of the next call, so the source name is passed from a
    // copy of its own.
    std::strcpy(source, m_tmpFile);
    const UINT lowered = m_tmpLen;
    // Source and destination directory are the same here. The existing temporary copy becomes
    // LIB.DLL, and forcing skips the comparison that refused it before.
    EXPECT_EQ(install(VIFF_FORCEINSTALL | VIFF_DONTDELETEOLD, source, "C:\\OMBRELO", "C:\\OMBRELO"), 0u);
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), oldBytes);
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" }) << "no second copy made";
    // A successful install writes neither the name nor the length, so both still hold what the
    // refusal left.
    EXPECT_EQ(m_tmpLen, lowered);
    EXPECT_STREQ(m_tmpFile, source);
}

TEST_F(InstallTest, ComparesVersionLanguageCodePageTypeAndFlags)
{
    struct Case {
        const char* name;
        void (*change)(VersionInfo&);
        DWORD expected;
    };
    const Case cases[] = {
        { "same version", [](VersionInfo&) {}, 0 },
        { "newer", [](VersionInfo& v) { v.fileVersionLS = 1; }, 0 },
        { "older", [](VersionInfo& v) { v.fileVersionMS = 0x00010000; }, VIF_SRCOLD },
        { "other language",
            [](VersionInfo& v) {
                v.translations = { { 0x0407, 1252 } };
            },
            VIF_DIFFLANG },
        { "code page shown",
            [](VersionInfo& v) {
                v.translations = { { 0x0409, 1250 } };
            },
            0 },
        { "code page not shown",
            [](VersionInfo& v) {
                v.translations = { { 0x0409, 0x7777 } };
            },
            VIF_DIFFCODEPG },
        { "other type", [](VersionInfo& v) { v.fileType = VFT_APP; }, VIF_DIFFTYPE },
        { "other subtype", [](VersionInfo& v) { v.fileSubtype = 3; }, VIF_DIFFTYPE },
        { "other OS", [](VersionInfo& v) { v.fileOS = VOS_DOS; }, VIF_DIFFTYPE },
        { "other flags", [](VersionInfo& v) { v.fileFlags = VS_FF_DEBUG; }, VIF_MISMATCH },
        { "older in another language",
            [](VersionInfo& v) {
                v.fileVersionMS = 0x00010000;
                v.translations = { { 0x0407, 1252 } };
            },
            VIF_SRCOLD | VIF_DIFFLANG },
    };
    for (const Case& c : cases) {
        VersionInfo info = libraryInfo("2.0.0.0");
        c.change(info);
        const auto bytes = versionedFile(info, c.name);
        writeBytes(path("DISK/LIB.DLL"), bytes);
        writeBytes(path("OMBRELO/LIB.DLL"), versionedFile(libraryInfo("2.0.0.0"), "installed"));
        std::strcpy(m_tmpFile, "");
        m_tmpLen = sizeof m_tmpFile;

        const DWORD result = install(VIFF_DONTDELETEOLD);
        if (c.expected == 0) {
            EXPECT_EQ(result, 0u) << c.name;
            EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), bytes) << c.name;
        } else {
            EXPECT_EQ(result, c.expected | VIF_TEMPFILE) << c.name;
            EXPECT_EQ(readBytes(path("OMBRELO/") + m_tmpFile), bytes) << c.name;
            std::filesystem::remove(path("OMBRELO/") + m_tmpFile);
        }
        EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" }) << c.name;
    }
}

TEST_F(InstallTest, AForcedInstallFromTheDiskSkipsTheComparison)
{
    const auto oldBytes = versionedFile(libraryInfo("1.0.0.0"), "old");
    writeBytes(path("DISK/LIB.DLL"), oldBytes);
    writeBytes(path("OMBRELO/LIB.DLL"), versionedFile(libraryInfo("3.0.0.0"), "newer"));
    EXPECT_EQ(install(VIFF_FORCEINSTALL), 0u);
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), oldBytes);
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });
}

TEST_F(InstallTest, FilesWithoutVersionBlocksAreInstalledWithoutComparison)
{
    writeBytes(path("DISK/LIB.DLL"), { 'n', 'e', 'w' });
    writeBytes(path("OMBRELO/LIB.DLL"), versionedFile(libraryInfo("9.0.0.0"), "installed"));
    // The three-byte source has no version to compare, so it replaces even an installed 9.0.0.0.
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), 0u);
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), (std::vector<BYTE> { 'n', 'e', 'w' }));
}

TEST_F(InstallTest, ACopyInTheCurrentDirectoryIsComparedAndDeletedUnlessKept)
{
    const auto bytes = versionedFile(libraryInfo("2.0.0.0"), "new");
    writeBytes(path("DISK/LIB.DLL"), bytes);

    writeBytes(path("OLD/LIB.DLL"), versionedFile(libraryInfo("3.0.0.0"), "elsewhere"));
    EXPECT_EQ(install(0, "LIB.DLL", "C:\\DISK", "C:\\OLD"), VIF_SRCOLD | VIF_TEMPFILE)
        << "compared with the copy in the current directory";
    std::filesystem::remove(path("OMBRELO/") + m_tmpFile);

    writeBytes(path("OLD/LIB.DLL"), versionedFile(libraryInfo("1.0.0.0"), "elsewhere"));
    EXPECT_EQ(install(VIFF_DONTDELETEOLD, "LIB.DLL", "C:\\DISK", "C:\\OLD"), 0u);
    EXPECT_TRUE(std::filesystem::exists(path("OLD/LIB.DLL"))) << "VIFF_DONTDELETEOLD keeps it";
    EXPECT_EQ(install(0, "LIB.DLL", "C:\\DISK", "C:\\OLD"), 0u);
    EXPECT_FALSE(std::filesystem::exists(path("OLD/LIB.DLL")));
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), bytes);
}

TEST_F(InstallTest, AMissingSourceOrDestinationDirectoryIsReported)
{
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), VIF_CANNOTREADSRC);
    writeBytes(path("DISK/LIB.DLL"), { 'x' });
    EXPECT_EQ(
        VerInstallFile(0, "LIB.DLL", "LIB.DLL", "C:\\DISK", "C:\\NOWHERE", "", m_tmpFile, &m_tmpLen), VIF_CANNOTCREATE);
    EXPECT_EQ(VerInstallFile(0, "LIB.DLL", "LIB.DLL", "Q:\\DISK", "C:\\OMBRELO", "", m_tmpFile, &m_tmpLen),
        VIF_CANNOTREADSRC);
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> {});
}

TEST_F(InstallTest, ATemporaryNameTooLongForTheBufferLeavesNoCopy)
{
    writeBytes(path("DISK/LIB.DLL"), versionedFile(libraryInfo("1.0.0.0"), "old"));
    writeBytes(path("OMBRELO/LIB.DLL"), versionedFile(libraryInfo("2.0.0.0"), "new"));
    // Five bytes cannot hold the 12-character name and its terminator. A caller could not find a
    // copy whose name it never got, so the copy is removed and VIF_TEMPFILE is not set; the length
    // still reports the 13 bytes needed.
    m_tmpLen = 5;
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), VIF_SRCOLD | VIF_BUFFTOOSMALL);
    EXPECT_EQ(m_tmpLen, 13u);
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });
}

TEST_F(InstallTest, ADestinationInUseByARunningProgramIsNotReplaced)
{
    const std::string program = path("OMBRELO/LIB.DLL");
    // A real executable under the library's name, so that the system can run it from the
    // destination.
    std::filesystem::copy_file("/bin/sleep", program);
    writeBytes(path("DISK/LIB.DLL"), { 'n', 'e', 'w' });
    RunningProgram running(program);
    ASSERT_TRUE(running.running());

    // Linux lets a rename replace a file that is being executed, so the refusal has to come from a
    // check made before the rename.
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), VIF_FILEINUSE);
    EXPECT_EQ(readBytes(program), readBytes("/bin/sleep"));
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });

    char cur[260];
    char dest[260];
    UINT curLen = sizeof cur;
    UINT destLen = sizeof dest;
    // The program still runs here. The application directory holds the file, so VFF_FILEINUSE
    // comes without VFF_CURNEDEST.
    EXPECT_EQ(VerFindFile(0, "LIB.DLL", "C:\\OMBRELO", "C:\\OMBRELO", cur, &curLen, dest, &destLen), VFF_FILEINUSE);
}

TEST_F(InstallTest, ADestinationHeldWithAShareModeIsASharingViolation)
{
    writeBytes(path("DISK/LIB.DLL"), { 'n', 'e', 'w' });
    writeBytes(path("OMBRELO/LIB.DLL"), { 'o', 'l', 'd' });
    const int held = ::open(path("OMBRELO/LIB.DLL").c_str(), O_RDONLY);
    // A flock lock belongs to the open file, not to the process, so it also counts against another
    // open of the same file from within this test. Closing the descriptor releases it.
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), VIF_SHARINGVIOLATION);
    ::close(held);
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), (std::vector<BYTE> { 'o', 'l', 'd' }));
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });
}

TEST_F(InstallTest, AWriteProtectedDestinationIsReported)
{
    writeBytes(path("DISK/LIB.DLL"), { 'n', 'e', 'w' });
    writeBytes(path("OMBRELO/LIB.DLL"), { 'o', 'l', 'd' });
    if (::geteuid() != 0) {
        // A read-only file; root may write any file, so only a mount stops it.
        ::chmod(path("OMBRELO/LIB.DLL").c_str(), 0444);
        // The directory is still writable and a rename would not look at the file's own mode, so
        // the read-only file has to be noticed separately. VIF_CANNOTCREATE is absent here.
        EXPECT_EQ(install(VIFF_DONTDELETEOLD), VIF_WRITEPROT);
        EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });
        ::chmod(path("OMBRELO/LIB.DLL").c_str(), 0644);
    }
    // The remount is tried only once the private mounts are in place. A skip here ends the test
    // after the file-mode part has already run.
    if (!testsupport::enterPrivateMounts() || !remountReadOnly(path("OMBRELO")))
        GTEST_SKIP() << "this system lets the test mount nothing, so the read-only mount is not tried";
    // On a read-only mount the temporary copy cannot be created either, which adds
    // VIF_CANNOTCREATE.
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), VIF_WRITEPROT | VIF_CANNOTCREATE);
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), (std::vector<BYTE> { 'o', 'l', 'd' }));
    ::umount(path("OMBRELO").c_str());
}

TEST_F(InstallTest, NoSpaceOnTheDestinationLeavesTheOldFileAndNoTemporaryCopy)
{
    std::vector<BYTE> big(256 * 1024, 'n');
    writeBytes(path("DISK/LIB.DLL"), big);
    writeBytes(path("OMBRELO/LIB.DLL"), { 'o', 'l', 'd' });

    platform::version::setInstallWriteFault(ENOSPC);
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), VIF_OUTOFSPACE | VIF_CANNOTCREATE);
    platform::version::setInstallWriteFault(0);
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });

    if (!testsupport::enterPrivateMounts() || !testsupport::mountSmallDisk(path("OMBRELO"), 64 * 1024))
        GTEST_SKIP()
            << "this system lets the test mount no tmpfs; the out-of-space path was tried through the fault switch only";
    writeBytes(path("OMBRELO/LIB.DLL"), { 'o', 'l', 'd' });
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), VIF_OUTOFSPACE | VIF_CANNOTCREATE);
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), (std::vector<BYTE> { 'o', 'l', 'd' }));
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });
    ::umount(path("OMBRELO").c_str());
}

TEST_F(InstallTest, ASharedFileGoesIntoTheSystemDirectoryOfAFreshSystem)
{
    const std::string savedDataHome = std::getenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", path("FRESH").c_str(), 1);
    writeBytes(path("DISK/LIB.DLL"), { 'x' });
    // The directory does not exist before this call. Unlike C:\NOWHERE above, a missing system
    // directory is created rather than reported. The call is written out because install() has a
    // fixed destination.
    EXPECT_EQ(VerInstallFile(VIFF_DONTDELETEOLD, "LIB.DLL", "LIB.DLL", "C:\\DISK", "C:\\FRESH\\ombrelo\\system", "",
                  m_tmpFile, &m_tmpLen),
        0u);
    ::setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    EXPECT_EQ(readBytes(path("FRESH/ombrelo/system/LIB.DLL")), (std::vector<BYTE> { 'x' }));
}

namespace {

TEST_F(InstallTest, AnInstallerKilledWhileItInstallsLeavesNoHalfWrittenFileAndTheNextRunInstalls)
{
    // Large enough that a kill lands in the copy most of the time.
    const std::vector<BYTE> payload(16 << 20, 'n');
    writeBytes(path("DISK/LIB.DLL"), payload);
    writeBytes(path("OMBRELO/LIB.DLL"), { 'o', 'l', 'd' });
    std::srand(17);
    int leftovers = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const pid_t installer = ::fork();
        ASSERT_GE(installer, 0);
        if (installer == 0) {
            for (;;)
                install(VIFF_DONTDELETEOLD);
        }
        ::usleep(static_cast<useconds_t>(std::rand() % 30000));
        ASSERT_EQ(::kill(installer, SIGKILL), 0);
        ASSERT_EQ(::waitpid(installer, nullptr, 0), installer);

        // Every file there is whole: the old one, or a complete copy.
        for (const std::string& name : listNames(path("OMBRELO"))) {
            const auto bytes = readBytes(path("OMBRELO/" + name));
            if (name != "LIB.DLL")
                ++leftovers;
            EXPECT_TRUE(bytes == payload || (name == "LIB.DLL" && bytes == std::vector<BYTE> { 'o', 'l', 'd' }))
                << name << ": " << bytes.size() << " bytes";
        }
        // The next run installs as on any other day, and removes what the
        // killed one left.
        m_tmpLen = sizeof m_tmpFile;
        EXPECT_EQ(install(VIFF_DONTDELETEOLD), 0u);
        EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")) == payload, true);
        EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });
        writeBytes(path("OMBRELO/LIB.DLL"), { 'o', 'l', 'd' });
    }
    // Only a kill between naming the finished copy and the rename leaves one.
    std::cout << leftovers << " of 20 kills left a whole temporary copy\n";
}

} // namespace

namespace {

// Waits for a name to appear in the directory watched by fd (IN_CREATE);
// false after a while without one.
bool nameAppears(int fd)
{
    pollfd watched { fd, POLLIN, 0 };
    if (::poll(&watched, 1, 5000) != 1)
        return false;
    char events[4096];
    return ::read(fd, events, sizeof events) > 0;
}

} // namespace

TEST_F(InstallTest, AKillBetweenTheCopyAndTheRenameLeavesACopyTheNextRunRemoves)
{
    // Large enough that looking for a version block in it takes a while
    // after the copy is named.
    const std::vector<BYTE> payload(32 << 20, 'n');
    writeBytes(path("DISK/LIB.DLL"), payload);
    bool leftOne = false;
    for (int round = 0; round < 20 && !leftOne; ++round) {
        writeBytes(path("OMBRELO/LIB.DLL"), { 'o', 'l', 'd' });
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, path("OMBRELO").c_str(), IN_CREATE), 0);
        const pid_t installer = ::fork();
        ASSERT_GE(installer, 0);
        if (installer == 0)
            ::_exit(static_cast<int>(install(VIFF_DONTDELETEOLD)));
        // The copy is named once it is whole: kill the installer right then.
        const bool named = nameAppears(watch);
        ::kill(installer, SIGKILL);
        ::waitpid(installer, nullptr, 0);
        ::close(watch);
        ASSERT_TRUE(named);
        leftOne = listNames(path("OMBRELO")).size() == 2;
    }
    ASSERT_TRUE(leftOne) << "no kill landed before the rename";
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), (std::vector<BYTE> { 'o', 'l', 'd' }));

    EXPECT_EQ(install(VIFF_DONTDELETEOLD), 0u);
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), payload);
}

TEST_F(InstallTest, OnlyLeftCopiesOfOursThatNoRunHoldsAreRemoved)
{
    writeBytes(path("DISK/LIB.DLL"), { 'n', 'e', 'w' });
    writeBytes(path("OMBRELO/VER0A1B2.TMP"), { 'l', 'e', 'f', 't' });
    writeBytes(path("OMBRELO/VERHELD1.TMP"), { 'h', 'e', 'l', 'd' });
    writeBytes(path("OMBRELO/VERSION.TXT"), { 't', 'e', 'x', 't' });
    std::filesystem::create_directory(path("OMBRELO/VERDIR01.TMP"));
    // Another run, still working, holds its copy locked.
    const int held = ::open(path("OMBRELO/VERHELD1.TMP").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(install(VIFF_DONTDELETEOLD), 0u);
    EXPECT_EQ(listNames(path("OMBRELO")),
        (std::vector<std::string> { "LIB.DLL", "VERDIR01.TMP", "VERHELD1.TMP", "VERSION.TXT" }));
    ::close(held);
}

TEST_F(InstallTest, AnEmptyReadOnlyDirectoryCannotTakeTheFile)
{
    writeBytes(path("DISK/LIB.DLL"), { 'n', 'e', 'w' });
    if (!testsupport::enterPrivateMounts() || !remountReadOnly(path("OMBRELO")))
        GTEST_SKIP() << "this system lets the test mount nothing";
    // No preexisting file is there to be write protected.
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), static_cast<DWORD>(VIF_CANNOTCREATE));
    EXPECT_TRUE(listNames(path("OMBRELO")).empty());
    ::umount(path("OMBRELO").c_str());
}

TEST_F(InstallTest, AFifoAsSourceOrDestinationIsRefusedWithoutWaiting)
{
    // Nobody writes or reads them: opening either for its data would wait
    // for ever.
    ASSERT_EQ(::mkfifo(path("DISK/LIB.DLL").c_str(), 0600), 0);
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), static_cast<DWORD>(VIF_CANNOTREADSRC));
    EXPECT_TRUE(listNames(path("OMBRELO")).empty());

    std::filesystem::remove(path("DISK/LIB.DLL"));
    writeBytes(path("DISK/LIB.DLL"), versionedFile(libraryInfo("2.0.0.0"), "new"));
    ASSERT_EQ(::mkfifo(path("OMBRELO/LIB.DLL").c_str(), 0600), 0);
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), static_cast<DWORD>(VIF_CANNOTREADDST));
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });
    struct stat info {};
    ASSERT_EQ(::lstat(path("OMBRELO/LIB.DLL").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "nothing is replaced by a refusal";
}

namespace {

std::string manifestLine(const std::vector<BYTE>& bytes, const std::string& name)
{
    return std::to_string(bytes.size()) + " " + platform::base::sha256Hex(bytes) + " " + name + "\n";
}

void writeText(const std::string& path, const std::string& text)
{
    writeBytes(path, std::vector<BYTE>(text.begin(), text.end()));
}

struct DamageCase {
    const char* name;
    // The disk's copy made from the whole file.
    std::vector<BYTE> (*damage)(std::vector<BYTE> whole);
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedSource : public InstallTest, public testing::WithParamInterface<DamageCase> {};

} // namespace

TEST_F(InstallTest, AFileTheManifestVouchesForInstalls)
{
    const auto whole = versionedFile(libraryInfo("2.0.0.0"), "new");
    writeBytes(path("DISK/LIB.DLL"), whole);
    writeText(path("DISK/disk.manifest"), manifestLine({ 'x' }, "OTHER.DLL") + manifestLine(whole, "lib.dll"));
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), 0u);
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), whole);
}

TEST_P(DamagedSource, IsRefusedAsUnreadableAndReplacesNothing)
{
    const auto whole = versionedFile(libraryInfo("2.0.0.0"), "new");
    const auto installed = versionedFile(libraryInfo("1.0.0.0"), "installed");
    writeBytes(path("DISK/LIB.DLL"), GetParam().damage(whole));
    writeText(path("DISK/disk.manifest"), manifestLine(whole, "LIB.DLL"));
    writeBytes(path("OMBRELO/LIB.DLL"), installed);

    EXPECT_EQ(install(VIFF_DONTDELETEOLD), static_cast<DWORD>(VIF_CANNOTREADSRC));
    EXPECT_EQ(install(VIFF_DONTDELETEOLD | VIFF_FORCEINSTALL), static_cast<DWORD>(VIF_CANNOTREADSRC));
    EXPECT_EQ(readBytes(path("OMBRELO/LIB.DLL")), installed);
    EXPECT_EQ(listNames(path("OMBRELO")), std::vector<std::string> { "LIB.DLL" });
}

INSTANTIATE_TEST_SUITE_P(Disks, DamagedSource,
    testing::Values(DamageCase { "CutShort",
                        [](std::vector<BYTE> whole) {
                            whole.resize(whole.size() / 2);
                            return whole;
                        } },
        DamageCase { "OneByteChanged",
            [](std::vector<BYTE> whole) {
                whole[whole.size() / 2] ^= 0x01;
                return whole;
            } },
        DamageCase { "LongerThanBuilt",
            [](std::vector<BYTE> whole) {
                whole.push_back(0);
                return whole;
            } }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InstallTest, AFileTheManifestDoesNotNameIsRefused)
{
    writeBytes(path("DISK/LIB.DLL"), { 'n', 'e', 'w' });
    writeText(path("DISK/disk.manifest"), manifestLine({ 'n', 'e', 'w' }, "OTHER.DLL") + "damaged line\n");
    EXPECT_EQ(install(VIFF_DONTDELETEOLD), static_cast<DWORD>(VIF_CANNOTREADSRC));
    EXPECT_TRUE(listNames(path("OMBRELO")).empty());
}
