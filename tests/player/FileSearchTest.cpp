// The recursive file search on generated trees: the order of the entries,
// what is found and what is skipped, the size limit, and the current drive
// and directories afterwards.
#include "FileSearch.h"
#include "OmbreloDoc.h"

#include "base/SessionEnd.h"
#include "dos/testing/TempDrives.h"
#include "dos/dos.h"
#include "framework/resources.h"
#include "kernel/instance.h"
#include "user/testing/ScriptedUser.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::dos::testing::TempDrives;
using platform::user::testing::ScriptedUser;

namespace {

// Compared word for word with the box the search raises. The tests below reach the number in it
// exactly: 32767 characters are accepted, 32768 are not.
const char LimitMessage[] = "KSError: Play list exceeded maximum size of 32767. List truncated.";

// Drives are numbered from 1 for A, so 3 is C and 4 is D. A failed call gives an empty string,
// which equals none of the directories the tests compare with.
std::string cwdOf(int drive)
{
    char buffer[FOUND_PATH_SIZE];
    return _getdcwd(drive, buffer, sizeof buffer) != nullptr ? buffer : "";
}

// Uses the same numbering as cwdOf, so the result can be compared with 3 for C and 4 for D.
int currentDrive()
{
    unsigned drive = 0;
    _dos_getdrive(&drive);
    return static_cast<int>(drive);
}

// The play list text of the given entries, each with CR LF.
std::string entries(const std::vector<std::string>& paths)
{
    std::string text;
    for (const auto& path : paths)
        text += path + "\r\n";
    return text;
}

class FileSearchTest : public testing::Test {
protected:
    FileSearchTest()
        : m_drives("CD")
    {
        // The limit message comes from the player's string table.
        AfxRegisterResources(platform::kernel::programInstance(), AfxProgramResources());
    }

    std::string path(const std::string& relative, char drive = 'C') const
    {
        return m_drives.linuxPath(drive, relative);
    }
    void directory(const std::string& relative, char drive = 'C') const
    {
        fs::create_directories(path(relative, drive));
    }
    void file(const std::string& relative, char drive = 'C') const { std::ofstream(path(relative, drive)) << "x"; }

    // The names given, in the order the file system lists them in dir.
    std::vector<std::string> inListingOrder(const std::string& dir, std::vector<std::string> names) const
    {
        std::vector<std::string> listed;
        if (DIR* handle = ::opendir(path(dir).c_str())) {
            while (const dirent* entry = ::readdir(handle))
                listed.emplace_back(entry->d_name);
            ::closedir(handle);
        }
        auto position
            = [&](const std::string& name) { return std::find(listed.begin(), listed.end(), name) - listed.begin(); };
        std::sort(names.begin(), names.end(), [&](const auto& a, const auto& b) { return position(a) < position(b); });
        return names;
    }

    std::string search(
        const char* directory, const char* pattern = "*.wav", BOOL recurse = TRUE, BOOL* result = nullptr)
    {
        const BOOL found = SearchDirectory(directory, pattern, recurse, &m_text);
        if (result != nullptr)
            *result = found;
        return std::string(m_text);
    }

    CWinApp m_app { "Ombrelo" }; // the caption of every message box
    TempDrives m_drives;
    // Any message box the test does not expect fails it.
    ScriptedUser m_user;
    CString m_text;
};

TEST_F(FileSearchTest, FilesOfADirectoryComeBeforeItsSubdirectories)
{
    directory("DIR/SUB");
    file("DIR/A.WAV");
    file("DIR/B.WAV");
    file("DIR/SUB/C.WAV");

    std::vector<std::string> expected;
    for (const auto& name : inListingOrder("DIR", { "A.WAV", "B.WAV" }))
        expected.push_back("C:\\DIR\\" + name);
    // Taken before the subdirectory's entry is added, so it holds the directory's own two files
    // and serves as the expectation for the search without recursion.
    const std::string own = entries(expected);
    expected.push_back("C:\\DIR\\SUB\\C.WAV");

    BOOL result = FALSE;
    EXPECT_EQ(search("C:\\DIR", "*.wav", TRUE, &result), entries(expected));
    EXPECT_TRUE(result);

    m_text.Empty();
    EXPECT_EQ(search("C:\\DIR", "*.wav", FALSE, &result), own);
    EXPECT_TRUE(result);
}

// If ONE is listed first the expected order is ONE\2.WAV, ONE\DEEP\1.WAV, TWO\3.WAV: the walk goes
// down to DEEP before it turns to TWO. If TWO is listed first, 3.WAV leads and the other two keep
// their order.
TEST_F(FileSearchTest, EachSubdirectoryIsSearchedWholeBeforeTheNext)
{
    directory("DIR/ONE/DEEP");
    directory("DIR/TWO");
    file("DIR/ONE/DEEP/1.WAV");
    file("DIR/ONE/2.WAV");
    file("DIR/TWO/3.WAV");

    std::vector<std::string> expected;
    for (const auto& sub : inListingOrder("DIR", { "ONE", "TWO" })) {
        if (sub == "ONE") {
            expected.push_back("C:\\DIR\\ONE\\2.WAV");
            expected.push_back("C:\\DIR\\ONE\\DEEP\\1.WAV");
        } else {
            expected.push_back("C:\\DIR\\TWO\\3.WAV");
        }
    }
    EXPECT_EQ(search("C:\\DIR"), entries(expected));
}

TEST_F(FileSearchTest, StartDirectoryForms)
{
    directory("DIR");
    file("A.WAV");
    file("DIR/B.WAV");
    directory("SND", 'D');
    file("SND/D.WAV", 'D');
    struct Case {
        const char* start;
        const char* expected;
    };
    const Case cases[] = {
        { "C:\\", "C:\\A.WAV\r\nC:\\DIR\\B.WAV\r\n" }, // a root: no doubled backslash
        { "c:\\dir", "C:\\DIR\\B.WAV\r\n" },           // the case on disk
        { "DIR", "C:\\DIR\\B.WAV\r\n" },               // on the current drive
        { "D:\\SND", "D:\\SND\\D.WAV\r\n" },
    };
    for (const auto& c : cases) {
        m_text.Empty();
        EXPECT_EQ(search(c.start), c.expected) << c.start;
        EXPECT_EQ(currentDrive(), 3) << c.start;
        EXPECT_EQ(cwdOf(3), "C:\\") << c.start;
        EXPECT_EQ(cwdOf(4), "D:\\") << c.start;
    }
}

TEST_F(FileSearchTest, OnlyOrdinaryFilesMatchingThePatternAreAppended)
{
    directory("DIR/X.WAV"); // a directory named like a match
    directory("DIR/.hidden");
    file("DIR/X.WAV/IN.WAV");
    file("DIR/.hidden/IN.WAV");
    file("DIR/.h.wav");
    file("DIR/UP.WAV");
    file("DIR/mixed.Wav");
    file("DIR/song.mid");
    file("DIR/SONG2.MID");
    file("DIR/x.wav.bak");
    ::mkfifo(path("DIR/fifo.wav").c_str(), 0600); // a system entry
    ::chmod(path("DIR/UP.WAV").c_str(), 0444);    // read-only still counts

    std::vector<std::string> expected;
    for (const auto& name : inListingOrder("DIR", { "UP.WAV", "mixed.Wav" }))
        expected.push_back("C:\\DIR\\" + name);
    expected.push_back("C:\\DIR\\X.WAV\\IN.WAV");
    EXPECT_EQ(search("C:\\DIR"), entries(expected));

    m_text.Empty();
    std::vector<std::string> midi;
    for (const auto& name : inListingOrder("DIR", { "song.mid", "SONG2.MID" }))
        midi.push_back("C:\\DIR\\" + name);
    EXPECT_EQ(search("C:\\DIR", "*.mid"), entries(midi));
}

TEST_F(FileSearchTest, SearchingTwiceAppendsTwice)
{
    directory("DIR");
    file("DIR/A.WAV");
    // Earlier text stays in front, and no check for duplicates is made: the same file found by two
    // searches stands in the list twice.
    m_text = "C:\\OLD.WAV\r\n";
    search("C:\\DIR");
    EXPECT_EQ(search("C:\\DIR"), "C:\\OLD.WAV\r\nC:\\DIR\\A.WAV\r\nC:\\DIR\\A.WAV\r\n");
}

TEST_F(FileSearchTest, StartThatCannotBeMadeCurrentChangesNothing)
{
    directory("DIR");
    file("DIR/A.WAV");
    // Changing the directory of a drive does not make that drive current, so C stays current while
    // D gets its own directory. The relative start NOWHERE is therefore looked up below C:\DIR.
    ASSERT_EQ(_chdir("C:\\DIR"), 0);
    ASSERT_EQ(_chdir("D:\\"), 0);
    // The starts fail in different ways: a drive that does not exist, something that is no drive
    // letter, a missing directory, and a file in place of a directory. D:\NOWHERE has a valid
    // drive, so the drive must be right again even when just the directory is missing.
    for (const char* start : { "Q:\\", "Q:\\DIR", "1:\\", "C:\\NOWHERE", "C:\\DIR\\A.WAV", "NOWHERE", "D:\\NOWHERE" }) {
        BOOL result = TRUE;
        EXPECT_EQ(search(start, "*.wav", TRUE, &result), "") << start;
        EXPECT_FALSE(result) << start;
        EXPECT_EQ(currentDrive(), 3) << start;
        EXPECT_EQ(cwdOf(3), "C:\\DIR") << start;
        EXPECT_EQ(cwdOf(4), "D:\\") << start;
    }
}

TEST_F(FileSearchTest, LimitIsTheLastCharacterThatFits)
{
    file("A.WAV"); // C:\A.WAV is 8 characters, 10 with CR LF
    struct Case {
        int before;
        bool fits;
    };
    for (const Case c : { Case { 32757, true }, Case { 32758, false } }) {
        m_text = CString('x', c.before);
        if (!c.fits)
            m_user.expectMessageBox("Ombrelo", LimitMessage, MB_OK, IDOK);
        BOOL result = FALSE;
        const std::string text = search("C:\\", "*.wav", TRUE, &result);
        EXPECT_EQ(result, c.fits ? TRUE : FALSE) << c.before;
        ASSERT_GE(text.size(), static_cast<std::size_t>(c.before));
        EXPECT_EQ(text.find_first_not_of('x'), c.fits ? static_cast<std::size_t>(c.before) : std::string::npos)
            << c.before;
        EXPECT_EQ(text.substr(c.before), c.fits ? "C:\\A.WAV\r\n" : "") << c.before;
        m_user.verify();
    }
}

TEST_F(FileSearchTest, LimitDeepInTheTreeStopsEverythingAndRestoresDirectories)
{
    directory("TOP/MID/LOW");
    directory("TOP/LATER");
    directory("ELSE", 'D');
    file("TOP/MID/LOW/1.WAV");
    file("TOP/MID/LOW/2.WAV");
    file("TOP/LATER/3.WAV");
    ASSERT_EQ(_chdir("C:\\TOP\\MID"), 0);
    ASSERT_EQ(_chdir("D:\\ELSE"), 0);
    ASSERT_EQ(_chdrive(4), 0);

    // Room for one entry (20 or 22 characters with CR LF), not for two.
    const int before = PLAYLIST_MAX_LENGTH - 31;
    m_text = CString('x', before);
    m_user.expectMessageBox("Ombrelo", LimitMessage, MB_OK, IDOK); // once
    BOOL result = TRUE;
    const std::string text = search("C:\\TOP", "*.wav", TRUE, &result);
    EXPECT_FALSE(result);

    const std::string first = inListingOrder("TOP", { "MID", "LATER" }).front() == "MID"
        ? "C:\\TOP\\MID\\LOW\\" + inListingOrder("TOP/MID/LOW", { "1.WAV", "2.WAV" }).front()
        : "C:\\TOP\\LATER\\3.WAV";
    ASSERT_GE(text.size(), static_cast<std::size_t>(before));
    EXPECT_EQ(text.find_first_not_of('x'), static_cast<std::size_t>(before));
    EXPECT_EQ(text.substr(before), first + "\r\n");
    EXPECT_EQ(currentDrive(), 4);
    EXPECT_EQ(cwdOf(3), "C:\\TOP\\MID");
    EXPECT_EQ(cwdOf(4), "D:\\ELSE");
}

TEST_F(FileSearchTest, LinkBackOntoTheWalksPathIsNotEnteredAgain)
{
    directory("DIR/SUB");
    directory("ELSEWHERE");
    file("DIR/A.WAV");
    file("DIR/SUB/B.WAV");
    file("ELSEWHERE/E.WAV");
    fs::create_directory_symlink(path("DIR"), path("DIR/SUB/back"));
    fs::create_directory_symlink("..", path("DIR/up"));
    fs::create_directory_symlink(path("ELSEWHERE"), path("DIR/SUB/away")); // not a loop: followed

    // A loop would end at the limit, with its message.
    BOOL result = FALSE;
    const std::string text = search("C:\\DIR", "*.wav", TRUE, &result);
    EXPECT_TRUE(result);
    std::vector<std::string> expected = { "C:\\DIR\\A.WAV", "C:\\DIR\\SUB\\B.WAV", "C:\\DIR\\SUB\\away\\E.WAV" };
    EXPECT_EQ(text, entries(expected));
}

TEST_F(FileSearchTest, LinksFanningOutListEachFileOnce)
{
    // Two links from each level to the next, ten levels deep: 1,024 paths
    // to the one file at the bottom, which is listed once, under the first
    // path the walk meets.
    constexpr int Levels = 10;
    for (int level = 0; level <= Levels; ++level)
        directory("TREE/L" + std::to_string(level));
    file("TREE/L10/BOTTOM.WAV");
    std::string expected = "C:\\TREE\\L0";
    for (int level = 0; level < Levels; ++level) {
        const std::string here = "TREE/L" + std::to_string(level);
        for (const char* link : { "a", "b" })
            fs::create_directory_symlink(path("TREE/L" + std::to_string(level + 1)), path(here + "/" + link));
        expected += "\\" + inListingOrder(here, { "a", "b" }).front();
    }
    BOOL result = FALSE;
    EXPECT_EQ(search("C:\\TREE\\L0", "*.wav", TRUE, &result), entries({ expected + "\\BOTTOM.WAV" }));
    EXPECT_TRUE(result);
    EXPECT_EQ(cwdOf(3), "C:\\");

    // Each Search is a walk of its own.
    m_text.Empty();
    EXPECT_EQ(search("C:\\TREE\\L0"), entries({ expected + "\\BOTTOM.WAV" }));
}

TEST_F(FileSearchTest, LinksIntoVirtualFileSystemsLeadToNothing)
{
    // No media file lives there, and their links lead round without end.
    ASSERT_TRUE(fs::exists("/proc/self/fd")) << "this test needs /proc";
    ASSERT_TRUE(fs::exists("/sys/class")) << "this test needs /sys";
    directory("MUSIC");
    file("MUSIC/SONG.WAV");
    fs::create_directory_symlink("/proc", path("MUSIC/proc"));
    fs::create_directory_symlink("/sys", path("MUSIC/sys"));
    fs::create_directory_symlink("/proc/self/fd", path("MUSIC/fd"));
    fs::create_directory_symlink("/dev", path("MUSIC/dev"));
    // Every name matches: whatever the walk read there would be listed.
    BOOL result = FALSE;
    EXPECT_EQ(search("C:\\MUSIC", "*", TRUE, &result), entries({ "C:\\MUSIC\\SONG.WAV" }));
    EXPECT_TRUE(result);
}

TEST_F(FileSearchTest, AnEndingSessionStopsTheWalk)
{
    directory("DIR/SUB");
    file("DIR/A.WAV");
    file("DIR/SUB/B.WAV");
    // The request cannot be taken back: in a process of its own, started
    // afresh, since earlier tests of the program may have left threads that
    // a plain fork would copy in the middle of their work.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::base::requestSessionEnd();
            const std::string text = search("C:\\DIR");
            std::exit(text.empty() && cwdOf(3) == "C:\\" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(FileSearchTest, NamesThatWouldBreakTheListAreSkipped)
{
    directory("DIR/line\nbreak");
    file("DIR/line\nbreak/IN.WAV");
    file("DIR/cr\r.wav");
    file("DIR/lf\n.wav");
    file("DIR/OK.WAV");
    EXPECT_EQ(search("C:\\DIR"), "C:\\DIR\\OK.WAV\r\n");
}

TEST_F(FileSearchTest, NamesWithABackslashAreSkipped)
{
    // To a DOS path "a\b" is two names: it would name the file or enter the
    // directory a/b, and going ".." from there would leave the walk in a.
    directory("DIR/a\\b");
    directory("DIR/a/b");
    directory("DIR/z");
    file("DIR/a\\b/IN.WAV");
    file("DIR/a\\b.wav");
    file("DIR/a/b/REAL.WAV");
    file("DIR/a/b.wav");
    file("DIR/z/Z.WAV");
    ASSERT_EQ(_chdir("C:\\DIR"), 0);
    EXPECT_TRUE(SearchTree("*.wav", TRUE, &m_text));
    EXPECT_EQ(cwdOf(3), "C:\\DIR"); // a complete walk ends where it began
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = m_text.view().find("\r\n", start)) != std::string_view::npos;
         start = end + 2)
        lines.emplace_back(m_text.view().substr(start, end - start));
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(
        lines, (std::vector<std::string> { "C:\\DIR\\a\\b.wav", "C:\\DIR\\a\\b\\REAL.WAV", "C:\\DIR\\z\\Z.WAV" }));
}

TEST_F(FileSearchTest, NameThatLooksLikeADriveIsAName)
{
    // Read as a DOS path, d:x means x relative to the current directory of drive D. That directory
    // exists and holds OTHER.WAV, so such a reading would show in the list or in the directory of
    // D.
    directory("DIR/d:x");
    directory("x", 'D');
    file("DIR/d:x/IN.WAV");
    file("x/OTHER.WAV", 'D');
    EXPECT_EQ(search("C:\\DIR"), "C:\\DIR\\d:x\\IN.WAV\r\n");
    EXPECT_EQ(cwdOf(4), "D:\\");
}

TEST_F(FileSearchTest, NamesThatAreNotUtf8AreEnteredAndListedWithTheirBytes)
{
    // Windows-1252 names, as a disk written by an older system holds them.
    // Going ".." from the first would leave the walk in C:\, where ONE is
    // C:\ONE, were it not entered.
    directory("DIR/\xff\xfe");
    directory("DIR/ONE");
    directory("ONE");
    file("DIR/\xff\xfe/IN.WAV");
    file("DIR/\xff\xfe/caf\xe9.wav");
    file("DIR/ONE/IN.WAV");
    file("ONE/OUT.WAV");
    ASSERT_EQ(_chdir("C:\\DIR"), 0);
    EXPECT_TRUE(SearchTree("*.wav", TRUE, &m_text));
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = m_text.view().find("\r\n", start)) != std::string_view::npos;
         start = end + 2)
        lines.emplace_back(m_text.view().substr(start, end - start));
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
        (std::vector<std::string> {
            "C:\\DIR\\ONE\\IN.WAV", "C:\\DIR\\\xff\xfe\\IN.WAV", "C:\\DIR\\\xff\xfe\\caf\xe9.wav" }));
    EXPECT_EQ(cwdOf(3), "C:\\DIR"); // a complete walk ends where it began
}

TEST_F(FileSearchTest, PathsLongerThanTheOldLimitAreAppendedWhole)
{
    // A tree almost as deep as the system allows.
    const std::string level(100, 'n');
    std::string relative = "DEEP";
    // PATH_MAX includes the terminating null. A level is added just while the file's path with
    // that level still fits, so the tree ends within about one level of the limit.
    while (path(relative + "/" + level + "/LONGEST.WAV").size() < PATH_MAX - 1)
        relative += "/" + level;
    directory(relative);
    file(relative + "/LONGEST.WAV");
    std::string dosPath = "C:\\" + relative + "\\LONGEST.WAV";
    std::replace(dosPath.begin(), dosPath.end(), '/', '\\');
    ASSERT_GT(dosPath.size(), 3000u);
    EXPECT_EQ(search("C:\\DEEP"), dosPath + "\r\n");
}

TEST(AppendFoundName, FitsOrLeavesTheDirectory)
{
    struct Case {
        const char* directory;
        std::size_t size;
        const char* result; // null: does not fit
    };
    const Case cases[] = {
        { "C:\\", 9, "C:\\A.WAV" },
        { "C:\\", 8, nullptr },
        { "C:\\DIR", 13, "C:\\DIR\\A.WAV" },
        { "C:\\DIR", 12, nullptr },
    };
    for (const auto& c : cases) {
        char buffer[32] = {};
        std::strcpy(buffer, c.directory);
        const BOOL fits = AppendFoundName(buffer, c.size, "A.WAV");
        EXPECT_EQ(fits, c.result != nullptr ? TRUE : FALSE) << c.directory << " " << c.size;
        EXPECT_STREQ(buffer, c.result != nullptr ? c.result : c.directory) << c.directory << " " << c.size;
    }
}

TEST_F(FileSearchTest, AppendRefusesWithTheMessageAndKeepsTheText)
{
    CString text(CString('y', PLAYLIST_MAX_LENGTH - 5));
    EXPECT_TRUE(AppendPlayListEntry(&text, "C:\\"));
    EXPECT_EQ(text.GetLength(), PLAYLIST_MAX_LENGTH);
    m_user.expectMessageBox("Ombrelo", LimitMessage, MB_OK, IDOK);
    EXPECT_FALSE(AppendPlayListEntry(&text, ""));
    EXPECT_EQ(text.GetLength(), PLAYLIST_MAX_LENGTH);
}

} // namespace
