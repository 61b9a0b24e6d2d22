#include "base/AtomicFile.h"

#include "PrivateMounts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::base::AtomicFile;
using platform::base::replaceFile;

namespace {

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A directory of the test's own: a test before it in this process
        // may have left files there, or a small disk mounted on it.
        m_directory
            = fs::path(std::getenv("HOME")) / "files" / testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_directory);
    }

    std::string path(const char* name) const { return (m_directory / name).string(); }

    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::vector<std::string> names() const
    {
        // directory_iterator gives entries in no fixed order; sorting makes the list comparable.
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_directory))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path m_directory;
};

TEST_F(AtomicFileTest, ReplacesTheFileWholeAndLeavesNothingBeside)
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before replaceFile sees it.
    std::ofstream(path("list.omb")) << "old";
    ASSERT_TRUE(replaceFile(path("list.omb"), "new contents"));
    EXPECT_EQ(contents(path("list.omb")), "new contents");
    ASSERT_TRUE(replaceFile(path("fresh.omb"), ""));
    EXPECT_EQ(contents(path("fresh.omb")), "");
    EXPECT_EQ(names(), (std::vector<std::string> { "fresh.omb", "list.omb" }));
}

TEST_F(AtomicFileTest, KeepsTheModeOfTheFileItReplacesAndGivesANewOneTheUmasks)
{
    std::ofstream(path("kept.ini")) << "old";
    // Under the umask 027 a new file gets 0640, so finding 0604 afterwards shows that the mode was
    // carried over.
    ASSERT_EQ(::chmod(path("kept.ini").c_str(), 0604), 0);
    const mode_t saved = ::umask(027);
    // The umask belongs to the whole process. The outcome is kept in a variable so that the umask
    // is restored before an ASSERT can leave the test.
    const bool replaced = replaceFile(path("kept.ini"), "new") && replaceFile(path("new.ini"), "new");
    ::umask(saved);
    ASSERT_TRUE(replaced);
    struct stat info;
    ASSERT_EQ(::stat(path("kept.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    ASSERT_EQ(::stat(path("new.ini").c_str(), &info), 0);
    // 0666 without the bits of 027 is 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicFileTest, WritesTheFileALinkNamesAndTheLinkStays)
{
    fs::create_directory(m_directory / "real");
    std::ofstream(path("real/app.ini")) << "old";
    // Both links are relative, so they resolve from the directory that holds the link, not from
    // the working directory.
    fs::create_symlink("real/app.ini", m_directory / "app.ini");
    fs::create_symlink("real/missing.ini", m_directory / "dangling.ini");
    ASSERT_TRUE(replaceFile(path("app.ini"), "new"));
    ASSERT_TRUE(replaceFile(path("dangling.ini"), "made"));
    EXPECT_TRUE(fs::is_symlink(m_directory / "app.ini"));
    EXPECT_EQ(contents(path("real/app.ini")), "new");
    EXPECT_TRUE(fs::is_symlink(m_directory / "dangling.ini"));
    EXPECT_EQ(contents(path("real/missing.ini")), "made");
}

TEST_F(AtomicFileTest, ADiscardedOrUncommittedFileLeavesTheOldOne)
{
    std::ofstream(path("list.omb")) << "old";
    {
        // This one leaves its scope with neither commit nor discard, so its destructor has to drop
        // the half-written data.
        auto pending = AtomicFile::create(path("list.omb"));
        ASSERT_TRUE(pending);
        ASSERT_TRUE(pending->write("half"));
    }
    auto discarded = AtomicFile::create(path("list.omb"));
    ASSERT_TRUE(discarded);
    discarded->discard();
    EXPECT_EQ(contents(path("list.omb")), "old");
    // The discarded object is still alive here: discard itself must have removed its file, not the
    // destructor.
    EXPECT_EQ(names(), std::vector<std::string> { "list.omb" });
}

TEST_F(AtomicFileTest, AVanishedDirectoryFailsTheCommitAndLeavesNothing)
{
    fs::create_directory(m_directory / "gone");
    auto pending = AtomicFile::create(path("gone/list.omb"));
    ASSERT_TRUE(pending);
    ASSERT_TRUE(pending->write("new"));
    fs::remove_all(m_directory / "gone");
    const auto committed = pending->commit();
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error().code, ENOENT);
    EXPECT_FALSE(fs::exists(m_directory / "gone"));
}

TEST_F(AtomicFileTest, AFullDiskKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    if (!testsupport::enterPrivateMounts() || !testsupport::mountSmallDisk(m_directory.string(), 64 * 1024))
        GTEST_SKIP() << "this system lets the test mount no tmpfs";
    std::ofstream(path("list.omb")) << "the old list";
    // The mount covers m_directory, so the old list is written after it. These 128 KiB cannot fit
    // on the 64 KiB disk.
    const auto replaced = replaceFile(path("list.omb"), std::string(128 * 1024, 'n'));
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error().code, ENOSPC);
    EXPECT_EQ(contents(path("list.omb")), "the old list");
    EXPECT_EQ(names(), std::vector<std::string> { "list.omb" });
    // Once there is room again, the same write succeeds.
    ASSERT_TRUE(replaceFile(path("list.omb"), std::string(32 * 1024, 'n')));
    EXPECT_EQ(contents(path("list.omb")).size(), 32u * 1024);
}

} // namespace
