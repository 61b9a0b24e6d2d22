#include "Credentials.h"
#include "DirectoryListing.h"
#include "PrivateMounts.h"
#include "dos/testing/TempDrives.h"
#include "dos/Wildcard.h"
#include "dos/dos.h"

#include <gtest/gtest.h>

#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <cstdio>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::dos;
using platform::dos::testing::TempDrives;
namespace fs = std::filesystem;

namespace {

// Every name the search finds, in order, with its attribute byte.
std::vector<std::pair<std::string, int>> findAll(const char* path, unsigned mask)
{
    std::vector<std::pair<std::string, int>> found;
    find_t info;
    // Any nonzero result ends the loop, so an empty list can mean a bad path as well as no match;
    // tests that care about the difference call _dos_findfirst themselves. The cast keeps the
    // attribute between 0 and 255 whatever the sign of char.
    for (unsigned result = _dos_findfirst(path, mask, &info); result == 0; result = _dos_findnext(&info))
        found.emplace_back(info.name, static_cast<unsigned char>(info.attrib));
    return found;
}

// Sorts by byte value, so that tests don't depend on directory order. Expected lists must be
// written the same way: a leading dot first, then capitals, then small letters, as in .h.wav,
// A.WAV, b.wav.
std::vector<std::string> namesOf(const std::vector<std::pair<std::string, int>>& found)
{
    std::vector<std::string> names;
    for (const auto& entry : found)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

void touch(const std::string& path, const char* content = "")
{
    std::ofstream(path, std::ios::binary) << content;
}

TEST(Wildcard, MatchesAsDos)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        { "*.wav", "DING.WAV", true },
        { "*.wav", "ding.Wav", true },
        { "*.wav", "a.long.name.wav", true },
        { "*.wav", "x.wav.bak", false },
        { "*.wav", "wav", false },
        { "*.wav", ".wav", true },
        { "*.*", "README", true },
        { "*.*", "a.b", true },
        { "*", "a.b", true },
        { "FOO.*", "foo", true },
        { "FOO.*", "foobar", false },
        { "*.", "README", true },
        { "*.", "a.b", false },
        { "?.mid", "a.mid", true },
        { "?.mid", "ab.mid", false },
        { "?.mid", "\xC3\xA9.mid", true }, // '?' takes a whole character
        { "a*b*c", "aXbYbZc", true },
        { "a*b*c", "aXbYbZ", false },
        { "TAKE5.WAV", "take5.wav", true },
        { "", "", true },
        { "", "a", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
    EXPECT_TRUE(hasWildcards("*.wav"));
    EXPECT_FALSE(hasWildcards("C:\\A.WAV"));
}

class FindTest : public ::testing::Test {
protected:
    FindTest()
        : m_drives("C")
    {
        fs::create_directories(path("DIR/SUB"));
        fs::create_directories(path("DIR/X.WAV")); // a directory named like a file
        fs::create_directories(path("DIR/.hiddendir"));
        touch(path("DIR/A.WAV"), "12345");
        touch(path("DIR/b.wav"));
        touch(path("DIR/c.mid"));
        touch(path("DIR/.h.wav"));
        touch(path("DIR/SUB/C.WAV"));
        ::mkfifo(path("DIR/fifo.wav").c_str(), 0600); // a system entry
        fs::create_directory_symlink(path("DIR"), path("DIR/SUB/loop"));
    }
    std::string path(const char* relative) { return m_drives.linuxPath('C', relative); }

    TempDrives m_drives;
};

TEST_F(FindTest, AttributeMasksSelectEntries)
{
    using Names = std::vector<std::string>;
    struct Case {
        unsigned mask;
        Names names;
    };
    const Case cases[] = {
        { _A_NORMAL, { "A.WAV", "b.wav" } },
        { _A_RDONLY, { "A.WAV", "b.wav" } }, // read-only does not widen
        { _A_ARCH, { "A.WAV", "b.wav" } },
        { _A_HIDDEN, { ".h.wav", "A.WAV", "b.wav" } },
        { _A_SYSTEM, { "A.WAV", "b.wav", "fifo.wav" } },
        { _A_SUBDIR, { "A.WAV", "X.WAV", "b.wav" } },
        { _A_SUBDIR | _A_HIDDEN | _A_SYSTEM, { ".h.wav", "A.WAV", "X.WAV", "b.wav", "fifo.wav" } },
        { _A_VOLID, { "A.WAV", "b.wav" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesOf(findAll("C:\\DIR\\*.wav", c.mask)), c.names) << c.mask;
}

TEST_F(FindTest, DirectoryPassListsDotsBelowTheRootOnly)
{
    // The mask holds neither the hidden nor the system bit, so .h.wav, .hiddendir and fifo.wav
    // stay out of the list although "*.*" matches them.
    EXPECT_EQ(namesOf(findAll("C:\\DIR\\*.*", _A_SUBDIR)),
        (std::vector<std::string> { ".", "..", "A.WAV", "SUB", "X.WAV", "b.wav", "c.mid" }));
    EXPECT_EQ(namesOf(findAll("C:\\*.*", _A_SUBDIR)), (std::vector<std::string> { "DIR" }));
}

TEST_F(FindTest, RecordCarriesAttributesSizeAndDate)
{
    for (const auto& [name, attrib] : findAll("C:\\DIR\\*.*", _A_SUBDIR | _A_HIDDEN | _A_SYSTEM)) {
        const bool directory = name == "SUB" || name == "X.WAV" || name == "." || name == ".." || name == ".hiddendir";
        EXPECT_EQ((attrib & _A_SUBDIR) != 0, directory) << name;
        EXPECT_EQ((attrib & _A_HIDDEN) != 0, name == ".h.wav" || name == ".hiddendir") << name;
        EXPECT_EQ((attrib & _A_SYSTEM) != 0, name == "fifo.wav") << name;
    }
    find_t info;
    ASSERT_EQ(_dos_findfirst("c:\\dir\\a.wav", _A_NORMAL, &info), 0u);
    EXPECT_STREQ(info.name, "A.WAV");
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.attrib, 0);
    // Written just now: a year from 2020 on, a valid month and day.
    EXPECT_GE(info.wr_date >> 9, 40);
    // wr_date keeps the years since 1980 from bit 9 up, so 40 is 2020, with the month in bits 5 to
    // 8 and the day in bits 0 to 4. wr_time keeps the hour from bit 11 up.
    EXPECT_GE((info.wr_date >> 5) & 15, 1);
    EXPECT_LE((info.wr_date >> 5) & 15, 12);
    EXPECT_GE(info.wr_date & 31, 1);
    EXPECT_LE(info.wr_time >> 11, 23);
    // A path without wildcards names a single entry, so the search is over after the first result.
    EXPECT_EQ(_dos_findnext(&info), _DOS_NO_MORE_FILES);
}

TEST_F(FindTest, EachEntryCarriesItsOwnTime)
{
    // Times a second, two seconds, a day and years apart in one directory,
    // and one before 1980, which DOS shows as its first day.
    struct Case {
        const char* name;
        int year, month, day, hour, minute, second;
        long nanoseconds;
        unsigned short dosDate, dosTime;
    };
    const Case cases[] = {
        { "a.wav", 2001, 2, 3, 4, 5, 6, 0, (21 << 9) | (2 << 5) | 3, (4 << 11) | (5 << 5) | 3 },
        { "b.wav", 2001, 2, 3, 4, 5, 6, 900000000, (21 << 9) | (2 << 5) | 3, (4 << 11) | (5 << 5) | 3 },
        { "c.wav", 2001, 2, 3, 4, 5, 8, 0, (21 << 9) | (2 << 5) | 3, (4 << 11) | (5 << 5) | 4 },
        { "d.wav", 2001, 2, 4, 4, 5, 8, 0, (21 << 9) | (2 << 5) | 4, (4 << 11) | (5 << 5) | 4 },
        { "e.wav", 2001, 2, 3, 4, 5, 6, 0, (21 << 9) | (2 << 5) | 3, (4 << 11) | (5 << 5) | 3 },
        { "f.wav", 1975, 6, 1, 12, 0, 0, 0, (1 << 5) | 1, 0 },
        { "g.wav", 2019, 12, 31, 23, 59, 59, 0, (39 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29 },
    };
    fs::create_directory(path("TIMES"));
    for (const auto& item : cases) {
        const std::string file = path("TIMES") + "/" + item.name;
        touch(file);
        tm local {};
        local.tm_year = item.year - 1900;
        local.tm_mon = item.month - 1;
        local.tm_mday = item.day;
        local.tm_hour = item.hour;
        local.tm_min = item.minute;
        local.tm_sec = item.second;
        local.tm_isdst = -1;
        const timespec times[2] = { { ::mktime(&local), item.nanoseconds }, { ::mktime(&local), item.nanoseconds } };
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << item.name;
    }
    std::map<std::string, std::pair<unsigned short, unsigned short>> found;
    find_t info;
    for (unsigned result = _dos_findfirst("C:\\TIMES\\*.wav", _A_NORMAL, &info); result == 0;
         result = _dos_findnext(&info))
        found[info.name] = { info.wr_date, info.wr_time };
    ASSERT_EQ(found.size(), std::size(cases));
    for (const auto& item : cases) {
        EXPECT_EQ(found[item.name].first, item.dosDate) << item.name;
        EXPECT_EQ(found[item.name].second, item.dosTime) << item.name;
    }
}

TEST_F(FindTest, OrderIsTheFileSystemsOrder)
{
    std::vector<std::string> listed;
    DIR* dir = ::opendir(path("DIR").c_str());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = ::readdir(dir))
        listed.emplace_back(entry->d_name);
    ::closedir(dir);
    std::vector<std::string> found;
    // The mask admits every kind of entry in the tree, and neither list is sorted, so this
    // compares the order itself, with "." and ".." in their places too.
    for (const auto& entry : findAll("C:\\DIR\\*", _A_SUBDIR | _A_HIDDEN | _A_SYSTEM))
        found.push_back(entry.first);
    EXPECT_EQ(found, listed);
}

TEST_F(FindTest, RelativeToTheCurrentDirectoryAndErrors)
{
    ASSERT_EQ(_chdir("C:\\DIR\\SUB"), 0);
    EXPECT_EQ(namesOf(findAll("*.wav", _A_RDONLY)), (std::vector<std::string> { "C.WAV" }));
    EXPECT_EQ(namesOf(findAll("..\\*.mid", _A_RDONLY)), (std::vector<std::string> { "c.mid" }));
    EXPECT_EQ(namesOf(findAll("C:*.wav", _A_RDONLY)), (std::vector<std::string> { "C.WAV" }));

    find_t info;
    EXPECT_EQ(_dos_findfirst("*.xyz", _A_RDONLY, &info), _DOS_FILE_NOT_FOUND);
    EXPECT_EQ(_dos_findfirst("C:\\NOWHERE\\*.*", _A_SUBDIR, &info), _DOS_PATH_NOT_FOUND);
    EXPECT_EQ(_dos_findfirst("Q:\\*.*", _A_SUBDIR, &info), _DOS_PATH_NOT_FOUND);
    EXPECT_EQ(_dos_findfirst("C:\\DIR\\A.WAV\\*.*", _A_SUBDIR, &info), _DOS_PATH_NOT_FOUND);
    EXPECT_EQ(_dos_findnext(&info), _DOS_NO_MORE_FILES); // no search on this record
}

TEST_F(FindTest, LinkOntoTheWalksOwnPathIsNotADirectory)
{
    // SUB/loop leads back to DIR, which holds SUB: entering it would loop.
    EXPECT_EQ(namesOf(findAll("C:\\DIR\\SUB\\*.*", _A_SUBDIR)), (std::vector<std::string> { ".", "..", "C.WAV" }));
    // A link to somewhere else is followed.
    fs::create_directory_symlink(path("DIR/SUB"), path("elsewhere"));
    EXPECT_EQ(
        findAll("C:\\elsewhere", _A_SUBDIR), (std::vector<std::pair<std::string, int>> { { "elsewhere", _A_SUBDIR } }));
}

TEST_F(FindTest, SecondSearchSeesChangesMadeAfterTheFirst)
{
    // Both searches come within the file system clock's resolution.
    EXPECT_EQ(namesOf(findAll("C:\\DIR\\*.mid", _A_SUBDIR)), (std::vector<std::string> { "c.mid" }));
    touch(path("DIR/new.mid"));
    fs::create_directory(path("DIR/newdir.mid"));
    EXPECT_EQ(
        namesOf(findAll("C:\\DIR\\*.mid", _A_SUBDIR)), (std::vector<std::string> { "c.mid", "new.mid", "newdir.mid" }));
    fs::remove(path("DIR/new.mid"));
    EXPECT_EQ(namesOf(findAll("C:\\DIR\\*.mid", _A_SUBDIR)), (std::vector<std::string> { "c.mid", "newdir.mid" }));
}

TEST_F(FindTest, RecordsSearchIndependentlyAndCanBeReused)
{
    // Two searches are open at once on the same directory. The first is run to its end while the
    // second has given only one entry, and the second must still go on from where it stood.
    find_t files, dirs;
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\*.wav", _A_RDONLY, &files), 0u);
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\*.*", _A_SUBDIR, &dirs), 0u);
    std::vector<std::string> fileNames { files.name };
    while (_dos_findnext(&files) == 0)
        fileNames.push_back(files.name);
    std::sort(fileNames.begin(), fileNames.end());
    EXPECT_EQ(fileNames, (std::vector<std::string> { "A.WAV", "b.wav" }));
    EXPECT_EQ(_dos_findnext(&dirs), 0u);

    // The same record starts over, and a closed one finds no more.
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\SUB\\*.wav", _A_RDONLY, &dirs), 0u);
    EXPECT_STREQ(dirs.name, "C.WAV");
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\*.wav", _A_RDONLY, &files), 0u);
    _dos_findclose(&files);
    // The pattern has two matches and only one was read, so it is the close, not the end of the
    // list, that stops the search here.
    EXPECT_EQ(_dos_findnext(&files), _DOS_NO_MORE_FILES);
}

TEST_F(FindTest, NamesNoDosPathCanNameAreNotFound)
{
    touch(path("DIR/SUB/back\\slash.wav"));
    EXPECT_EQ(namesOf(findAll("C:\\DIR\\SUB\\*.wav", _A_RDONLY)), (std::vector<std::string> { "C.WAV" }));
}

TEST_F(FindTest, NamesThatAreNotUtf8AreFoundWithTheirBytes)
{
    touch(path("DIR/SUB/caf\xE9.wav"));
    touch(path("DIR/SUB/\xFF.wav")); // y diaeresis: '?' takes it whole
    EXPECT_EQ(namesOf(findAll("C:\\DIR\\SUB\\*.wav", _A_RDONLY)),
        (std::vector<std::string> { "C.WAV", "caf\xE9.wav", "\xFF.wav" }));
    EXPECT_EQ(namesOf(findAll("C:\\DIR\\SUB\\?.wav", _A_RDONLY)), (std::vector<std::string> { "C.WAV", "\xFF.wav" }));
}

TEST_F(FindTest, AVirtualFileSystemHoldsNothing)
{
    ASSERT_TRUE(fs::exists("/proc/self")) << "this test needs /proc";
    fs::create_directory_symlink("/proc", path("proc"));
    fs::create_directory_symlink("/sys", path("sys"));
    find_t info;
    EXPECT_EQ(_dos_findfirst("C:\\proc\\*.*", _A_SUBDIR, &info), _DOS_FILE_NOT_FOUND);
    EXPECT_EQ(_dos_findfirst("C:\\proc\\self\\*.*", _A_SUBDIR | _A_HIDDEN | _A_SYSTEM, &info), _DOS_FILE_NOT_FOUND);
    EXPECT_EQ(_dos_findfirst("C:\\sys\\*.*", _A_SUBDIR, &info), _DOS_FILE_NOT_FOUND);
    // The links themselves are there, as directories.
    EXPECT_EQ(namesOf(findAll("C:\\*.*", _A_SUBDIR)), (std::vector<std::string> { "DIR", "proc", "sys" }));
}

TEST_F(FindTest, AWalkListsADirectoryOnceHoweverManyLinksLeadToIt)
{
    fs::create_directory_symlink(path("DIR/SUB"), path("DIR/again"));
    fs::create_directory_symlink(path("DIR/SUB"), path("other"));
    find_t pass;
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\*.*", _A_SUBDIR, &pass), 0u); // a walk is under way
    EXPECT_EQ(namesOf(findAll("C:\\DIR\\SUB\\*.wav", _A_RDONLY)), (std::vector<std::string> { "C.WAV" }));
    // The same directory under the same path again: its directory pass.
    EXPECT_EQ(namesOf(findAll("C:\\DIR\\SUB\\*.*", _A_SUBDIR)), (std::vector<std::string> { ".", "..", "C.WAV" }));
    // Under other paths it holds nothing more.
    find_t info;
    EXPECT_EQ(_dos_findfirst("C:\\DIR\\again\\*.*", _A_SUBDIR, &info), _DOS_FILE_NOT_FOUND);
    EXPECT_EQ(_dos_findfirst("C:\\other\\*.wav", _A_RDONLY, &info), _DOS_FILE_NOT_FOUND);
    _dos_findclose(&pass);
    // The walk is over: the next one lists it again, under the first path it meets.
    EXPECT_EQ(namesOf(findAll("C:\\other\\*.wav", _A_RDONLY)), (std::vector<std::string> { "C.WAV" }));
    ASSERT_EQ(_dos_findfirst("C:\\*.*", _A_SUBDIR, &pass), 0u);
    EXPECT_EQ(namesOf(findAll("C:\\other\\*.wav", _A_RDONLY)), (std::vector<std::string> { "C.WAV" }));
    EXPECT_EQ(_dos_findfirst("C:\\DIR\\SUB\\*.wav", _A_RDONLY, &info), _DOS_FILE_NOT_FOUND);
    _dos_findclose(&pass);
}

TEST_F(FindTest, LongNamesAreFoundWhole)
{
    // The name has 204 characters, so the record's name field must hold at least 205 bytes with
    // the terminator.
    const std::string name = std::string(200, 'n') + ".wav";
    touch(path(("DIR/SUB/" + name).c_str()));
    const auto found = namesOf(findAll("C:\\DIR\\SUB\\*.WAV", _A_RDONLY));
    EXPECT_EQ(found, (std::vector<std::string> { "C.WAV", name }));
}

// Kept well away from the check numbers, 1 to 5, because both travel in the same exit status.
constexpr int kCannotMount = 99;

// In a child process: a read-only file system on C:\RO, with a file and a
// directory in it. 0 when every check holds, else the number of the first
// that failed.
int checkReadOnlyMount(const std::string& mountPoint)
{
    if (!testsupport::enterPrivateMounts() || !testsupport::mountSmallDisk(mountPoint, 64 * 1024)) {
        return kCannotMount;
    }
    touch(mountPoint + "/FILE.WAV");
    fs::create_directory(mountPoint + "/SUB");
    if (::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        std::perror("remount");
        return kCannotMount;
    }
    const struct {
        const char* path;
        unsigned mask;
        unsigned attributes;
    } checks[] = {
        { "C:\\RO\\FILE.WAV", _A_NORMAL, _A_RDONLY },
        { "C:\\RO\\SUB", _A_SUBDIR, _A_SUBDIR | _A_RDONLY },
        { "C:\\RO", _A_SUBDIR, _A_SUBDIR | _A_RDONLY }, // the mount point, in its parent
        { "C:\\RW.WAV", _A_NORMAL, _A_NORMAL },
    };
    int number = 0;
    for (const auto& check : checks) {
        ++number;
        find_t info;
        if (_dos_findfirst(check.path, check.mask, &info) != 0
            || static_cast<unsigned char>(info.attrib) != check.attributes)
            return number;
    }
    return _access("C:\\RO\\FILE.WAV", _ACCESS_WRITE) != 0 ? 0 : number + 1;
}

TEST_F(FindTest, EntriesOnAReadOnlyMountAreReadOnly)
{
    fs::create_directories(path("RO"));
    touch(path("RW.WAV"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(checkReadOnlyMount(path("RO")));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so this must hold before WEXITSTATUS
    // is used.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), kCannotMount)
        << "this test mounts a read-only tmpfs, which needs root or user namespaces";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
}

TEST(ReadOnly, NotWritableByThisUser)
{
    struct Case {
        uid_t owner;
        gid_t group;
        mode_t mode;
        Credentials who;
        bool readOnly;
    };
    const Case cases[] = {
        { 1000, 100, 0644, { 1000, 100, {} }, false }, { 1000, 100, 0444, { 1000, 100, {} }, true },
        { 1000, 100, 0464, { 1000, 100, {} }, true }, // the owner's bits count, not the group's
        { 1000, 100, 0464, { 1001, 100, {} }, false }, { 1000, 200, 0464, { 1001, 100, { 300, 200 } }, false },
        { 1000, 200, 0646, { 1001, 100, { 300 } }, false }, { 1000, 200, 0644, { 1001, 100, { 300 } }, true },
        { 1000, 100, 0444, { 0, 0, {} }, false }, // root writes anything
    };
    for (const auto& c : cases) {
        struct stat info {};
        info.st_uid = c.owner;
        info.st_gid = c.group;
        info.st_mode = S_IFREG | c.mode;
        EXPECT_EQ(readOnlyFor(info, c.who), c.readOnly) << std::oct << c.mode << " for " << std::dec << c.who.user;
    }
}

} // namespace
