// The walk's read-ahead: a walk that enters subdirectories as the player's
// search does gets, from listings read ahead on other threads, the same
// records in the same order as from the directories themselves; it sees a
// directory as it is when it gets there; and a walk given up leaves no
// thread behind.
#include "Credentials.h"
#include "ReadAhead.h"
#include "dos/testing/TempDrives.h"
#include "dos/dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform::dos;
using platform::dos::testing::TempDrives;
namespace fs = std::filesystem;

namespace {

// One record a search returned, as the walk saw it.
struct Record {
    std::string path; // Linux path of the entry
    unsigned attrib;
    unsigned long size;
    unsigned short date, time;
    bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Record& record)
{
    return out << record.path << " attrib " << record.attrib << " size " << record.size << " date " << record.date
               << " time " << record.time;
}

// The record the find services owe for linuxPath, named name, from its status.
Record expectedRecord(const std::string& directory, const std::string& name)
{
    const std::string path = directory + "/" + name;
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    unsigned attrib = S_ISDIR(info.st_mode) ? _A_SUBDIR : S_ISREG(info.st_mode) ? 0 : _A_SYSTEM;
    if (readOnlyFor(info, Credentials::ofProcess()))
        attrib |= _A_RDONLY;
    tm local {};
    ::localtime_r(&info.st_mtim.tv_sec, &local);
    const auto date
        = static_cast<unsigned short>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    const auto time = static_cast<unsigned short>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return { path, attrib, S_ISREG(info.st_mode) ? static_cast<unsigned long>(info.st_size) : 0ul, date, time };
}

bool endsWith(const std::string& name, const char* suffix)
{
    const std::size_t length = std::strlen(suffix);
    return name.size() >= length && strcasecmp(name.c_str() + name.size() - length, suffix) == 0;
}

// What a walk of directory must return, from the file system itself: per
// directory the *.wav files, then every entry but system ones, entering
// each subdirectory as it comes.
void expectedWalk(const std::string& directory, std::vector<Record>& records)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    ASSERT_NE(dir, nullptr) << directory;
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const auto& name : names) {
        if (endsWith(name, ".wav") && fs::is_regular_file(directory + "/" + name))
            records.push_back(expectedRecord(directory, name));
    }
    for (const auto& name : names) {
        const Record record = expectedRecord(directory, name);
        if ((record.attrib & _A_SYSTEM) != 0)
            continue;
        records.push_back(record);
        if (name != "." && name != ".." && (record.attrib & _A_SUBDIR) != 0)
            expectedWalk(directory + "/" + name, records);
    }
}

// The directories of a walk of directory, in the order it enters them.
void walkOrder(const std::string& directory, std::vector<std::string>& order)
{
    DIR* dir = ::opendir(directory.c_str());
    ASSERT_NE(dir, nullptr) << directory;
    std::vector<std::string> subdirectories;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && fs::is_directory(directory + "/" + name))
            subdirectories.push_back(directory + "/" + name);
    }
    ::closedir(dir);
    for (const auto& subdirectory : subdirectories) {
        order.push_back(subdirectory);
        walkOrder(subdirectory, order);
    }
}

// Walks the current directory as the player's search does, recording every
// record both passes return; entered is told each directory entered (its
// Linux path) once its file pass is done. It returns false to give up: the
// open searches are closed.
using Entered = std::function<bool(const std::string&)>;

bool walk(const std::string& linuxDirectory, std::vector<Record>& records, const Entered& entered, bool top = true)
{
    find_t info;
    auto record = [&] {
        records.push_back({ linuxDirectory + "/" + info.name, static_cast<unsigned char>(info.attrib), info.size,
            info.wr_date, info.wr_time });
    };
    for (unsigned result = _dos_findfirst("*.wav", _A_RDONLY, &info); result == 0; result = _dos_findnext(&info))
        record();
    if (!top && !entered(linuxDirectory))
        return false;
    for (unsigned result = _dos_findfirst("*.*", _A_SUBDIR, &info); result == 0; result = _dos_findnext(&info)) {
        record();
        if ((info.attrib & _A_SUBDIR) == 0 || std::strcmp(info.name, ".") == 0 || std::strcmp(info.name, "..") == 0)
            continue;
        const std::string name = info.name;
        if (_chdir(name.c_str()) != 0)
            continue;
        if (!walk(linuxDirectory + "/" + name, records, entered, false)) {
            _dos_findclose(&info);
            return false;
        }
        _chdir("..");
    }
    return true;
}

std::size_t threadCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// The threads once a first thread has come and gone: a sanitizer's runtime
// starts one of its own beside the first thread a process makes.
std::size_t threadCountAtRest()
{
    std::thread([] {}).join();
    return threadCount();
}

class ReadAheadTest : public ::testing::Test {
protected:
    ReadAheadTest()
        : m_drives("C")
    {
        // Four directories of files and subdirectories, two levels deep,
        // with sizes and times of their own.
        int number = 0;
        for (const char* top : { "ONE", "two", "Three", "four" }) {
            for (const char* sub : { "", "/SUB1", "/sub2", "/SUB1/deep" }) {
                const std::string directory = path(std::string(top) + sub);
                fs::create_directories(directory);
                for (const char* name : { "a.wav", "B.WAV", "c.mid", "notes.txt" })
                    file(directory + "/" + name, ++number);
            }
        }
        ::chmod(path("two/B.WAV").c_str(), 0444);
        ::mkfifo(path("Three/pipe.wav").c_str(), 0600);
        waitUntilTheTreeIsOld();
    }

    std::string path(const std::string& relative) const { return m_drives.linuxPath('C', relative); }
    std::string root() const { return m_drives.root('C'); }

    static void file(const std::string& path, int number)
    {
        std::ofstream(path) << std::string(static_cast<std::size_t>(number), 'x');
        const timespec times[2] = { { 1000000000 + number * 86461, 0 }, { 1000000000 + number * 86461, 0 } };
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    // A listing is handed over only when its directory's stamp is older than
    // its reading (stamps are coarse): so the tree is made before the clock
    // that stamps it moves on.
    void waitUntilTheTreeIsOld() const
    {
        timespec newest {};
        for (const auto& entry : fs::recursive_directory_iterator(root())) {
            struct stat info {};
            ::lstat(entry.path().c_str(), &info);
            newest = std::max({ newest, info.st_ctim, info.st_mtim }, [](const timespec& a, const timespec& b) {
                return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
            });
        }
        for (;;) {
            timespec now {};
            ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
            if (now.tv_sec > newest.tv_sec || (now.tv_sec == newest.tv_sec && now.tv_nsec > newest.tv_nsec))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The top directories in the order the walk enters them.
    std::vector<std::string> topDirectories() const
    {
        std::vector<std::string> order;
        walkOrder(root(), order);
        std::erase_if(order, [&](const std::string& directory) { return fs::path(directory).parent_path() != root(); });
        return order;
    }

    std::vector<Record> walkFromTheRoot(const Entered& entered)
    {
        std::vector<Record> records;
        EXPECT_EQ(_chdir("C:\\"), 0);
        walk(root(), records, entered);
        return records;
    }

    TempDrives m_drives;
};

TEST_F(ReadAheadTest, WalkGetsEveryRecordInTheFileSystemsOrder)
{
    std::vector<Record> expected;
    expectedWalk(root(), expected);
    // Drive roots list no "." and "..".
    std::erase_if(
        expected, [&](const Record& record) { return record.path == root() + "/." || record.path == root() + "/.."; });

    std::vector<std::string> order;
    walkOrder(root(), order);
    bool first = true;
    const auto records = walkFromTheRoot([&](const std::string& directory) {
        // On entering the first directory, the walk reads ahead of itself.
        if (first) {
            first = false;
            EXPECT_EQ(directory, order.front());
            for (std::size_t later = 1; later < order.size(); ++later)
                EXPECT_TRUE(findReadAhead().waitUntilRead(order[later])) << order[later] << " was not read ahead";
        }
        return true;
    });
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t index = 0; index < records.size(); ++index)
        EXPECT_EQ(records[index], expected[index]) << "record " << index;
    EXPECT_FALSE(findReadAhead().running());
}

TEST_F(ReadAheadTest, WalkGivenUpLeavesNoThreadBehind)
{
    const std::size_t before = threadCountAtRest();
    std::size_t during = 0;
    int entered = 0;
    walkFromTheRoot([&](const std::string&) {
        during = std::max(during, threadCount());
        return ++entered < 3; // gives up in ONE/SUB1/deep, or wherever the third is
    });
    EXPECT_GT(during, before) << "no worker read ahead";
    EXPECT_FALSE(findReadAhead().running());
    EXPECT_EQ(threadCount(), before);
}

TEST_F(ReadAheadTest, DirectoryReplacedOrRemovedMeanwhileIsSeenAsItIsNow)
{
    // Both come after the first directory the walk enters.
    const auto top = topDirectories();
    const std::string replaced = top[3] + "/sub2";
    const std::string removed = top[1] + "/SUB1";
    bool changed = false;
    const auto records = walkFromTheRoot([&](const std::string&) {
        if (!changed) {
            changed = true;
            EXPECT_TRUE(findReadAhead().waitUntilRead(replaced));
            EXPECT_TRUE(findReadAhead().waitUntilRead(removed));
            fs::remove_all(replaced);
            fs::create_directory(replaced);
            file(replaced + "/new.wav", 7);
            fs::remove_all(removed);
        }
        return true;
    });
    auto has = [&](const std::string& path) {
        return std::any_of(records.begin(), records.end(), [&](const Record& record) { return record.path == path; });
    };
    EXPECT_TRUE(has(replaced + "/new.wav"));
    EXPECT_FALSE(has(replaced + "/a.wav"));
    EXPECT_FALSE(has(removed + "/a.wav"));
    EXPECT_FALSE(has(removed + "/deep/a.wav"));
    EXPECT_TRUE(has(top[1] + "/sub2/a.wav"));
}

TEST_F(ReadAheadTest, EnteringAndLeavingDirectoriesDuringAWalkSeesTheFileSystemAsItIsNow)
{
    // A walk in ONE with its directory pass open, reading ahead.
    ASSERT_EQ(_chdir("C:\\"), 0);
    find_t top, files, passInOne;
    ASSERT_EQ(_dos_findfirst("*.*", _A_SUBDIR, &top), 0u);
    while (std::strcmp(top.name, "ONE") != 0)
        ASSERT_EQ(_dos_findnext(&top), 0u);
    ASSERT_EQ(_chdir("ONE"), 0);
    ASSERT_EQ(_dos_findfirst("*.wav", _A_RDONLY, &files), 0u);
    ASSERT_EQ(_dos_findfirst("*.*", _A_SUBDIR, &passInOne), 0u);
    ASSERT_TRUE(findReadAhead().running());
    fs::create_directory(path("ONE/NEW"));
    fs::remove_all(path("ONE/sub2"));

    struct Step {
        const char* path;
        int error; // 0: entered
        const char* current;
    };
    const Step steps[] = {
        { "SUB1", 0, "C:\\ONE\\SUB1" },
        { "..", 0, "C:\\ONE" },
        { "sub1", 0, "C:\\ONE\\SUB1" }, // found without regard to case
        { "..", 0, "C:\\ONE" },
        { "NEW", 0, "C:\\ONE\\NEW" }, // made after ONE was listed
        { "..", 0, "C:\\ONE" },
        { "sub2", ENOENT, "C:\\ONE" }, // removed after ONE was listed
        { "a.wav", ENOTDIR, "C:\\ONE" },
        { "missing", ENOENT, "C:\\ONE" },
        { "SUB1", 0, "C:\\ONE\\SUB1" },
    };
    char current[256];
    for (const Step& step : steps) {
        errno = 0;
        EXPECT_EQ(_chdir(step.path), step.error == 0 ? 0 : -1) << step.path;
        if (step.error != 0) {
            EXPECT_EQ(errno, step.error) << step.path;
        }
        ASSERT_NE(_getcwd(current, sizeof current), nullptr);
        EXPECT_STREQ(current, step.current) << step.path;
    }
    // Going up to a directory renamed away since the walk listed it fails.
    fs::rename(path("ONE"), path("moved"));
    errno = 0;
    EXPECT_EQ(_chdir(".."), -1);
    EXPECT_EQ(errno, ENOENT);
    for (find_t* search : { &top, &files, &passInOne })
        _dos_findclose(search);
    EXPECT_FALSE(findReadAhead().running());
}

// In a child process without the capabilities that let root read anything:
// a directory read ahead and then made unreadable is found empty. 0 when
// that holds.
int walkPastADirectoryMadeUnreadable(const std::string& root, const std::string& unreadable)
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct none[2] {};
    if (::syscall(SYS_capset, &header, none) != 0)
        return 2;
    std::vector<Record> records;
    bool changed = false;
    if (_chdir("C:\\") != 0)
        return 3;
    walk(root, records, [&](const std::string&) {
        if (!changed) {
            changed = true;
            findReadAhead().waitUntilRead(unreadable);
            ::chmod(unreadable.c_str(), 0);
        }
        return true;
    });
    for (const Record& record : records) {
        if (record.path.compare(0, unreadable.size() + 1, unreadable + "/") == 0)
            return 1;
    }
    return 0;
}

TEST_F(ReadAheadTest, DirectoryMadeUnreadableMeanwhileIsFoundEmpty)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(walkPastADirectoryMadeUnreadable(root(), topDirectories()[2] + "/sub2"));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod((topDirectories()[2] + "/sub2").c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 1 ? "entries of the unreadable directory were found"
                                                                   : "the walk could not start");
}

} // namespace
