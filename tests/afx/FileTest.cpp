#include "dos/testing/TempDrives.h"
#include "afx/CArchive.h"
#include "afx/CException.h"
#include "afx/CFile.h"
#include "afx/CStdioFile.h"
#include "PrivateMounts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::dos::testing::TempDrives;

namespace {

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The cause of the CFileException that f throws, or -1 for none.
template <typename F>
int fileCause(F f)
{
    try {
        f();
    } catch (CFileException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

template <typename F>
int archiveCause(F f)
{
    try {
        f();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

class FileTest : public testing::Test {
protected:
    FileTest()
        : m_drives("C")
    {
        fs::create_directories(m_drives.linuxPath('C', "Lists"));
    }
    std::string linux(const char* relative) { return m_drives.linuxPath('C', relative); }

    TempDrives m_drives;
};

TEST_F(FileTest, WritesReadsAndSeeks)
{
    CFile out;
    ASSERT_TRUE(out.Open("C:\\LISTS\\new.omb", CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(out.GetFilePath(), "C:\\Lists\\new.omb");
    EXPECT_EQ(out.GetFileName(), "new.omb");
    out.Write("C:\\A.WAV\r\nC:\\B.WAV\r\n", 20);
    EXPECT_EQ(out.GetLength(), 20u);
    out.Close();
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(contents(linux("Lists/new.omb")), "C:\\A.WAV\r\nC:\\B.WAV\r\n");

    CFile in("c:\\lists\\NEW.OMB", CFile::modeRead | CFile::shareDenyWrite);
    char buffer[32] = {};
    EXPECT_EQ(in.Read(buffer, 8), 8u);
    EXPECT_EQ(std::string(buffer, 8), "C:\\A.WAV");
    EXPECT_EQ(in.Seek(-8, CFile::end), 12);
    EXPECT_EQ(in.GetPosition(), 12u);
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 8u); // fewer at the end
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 0u);
    in.SeekToBegin();
    EXPECT_EQ(in.Read(buffer, 1), 1u);
    EXPECT_EQ(fileCause([&] { in.Write("x", 1); }), CFileException::accessDenied); // opened for reading
    EXPECT_EQ(fileCause([&] { in.Seek(-100, CFile::begin); }), CFileException::badSeek);
}

TEST_F(FileTest, CreateTruncatesUnlessAskedNotTo)
{
    put(linux("Lists/old.omb"), "old contents");
    {
        CFile keep("C:\\Lists\\old.omb", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(keep.GetLength(), 12u);
        keep.SeekToEnd();
        keep.Write("!", 1);
    }
    EXPECT_EQ(contents(linux("Lists/old.omb")), "old contents!");
    {
        CFile truncate("C:\\Lists\\old.omb", CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(truncate.GetLength(), 0u);
    }
    EXPECT_EQ(contents(linux("Lists/old.omb")), "");
}

TEST_F(FileTest, OpenFailuresGiveTheirCause)
{
    fs::create_directories(linux("Lists/dir.omb"));
    ASSERT_EQ(::mkfifo(linux("Lists/fifo.omb").c_str(), 0600), 0); // nobody writes or reads it
    struct Case {
        const char* path;
        UINT flags;
        int cause;
    };
    const Case cases[] = {
        { "C:\\Lists\\missing.omb", CFile::modeRead, CFileException::fileNotFound },
        { "C:\\NoDir\\x.omb", CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound },
        { "Q:\\x.omb", CFile::modeRead, CFileException::badPath },
        { "C:\\Lists\\bad\xFF\\x.omb", CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound },
        { "C:\\Lists\\dir.omb", CFile::modeRead, CFileException::accessDenied },
        { "C:\\Lists\\fifo.omb", CFile::modeRead, CFileException::accessDenied },
        { "C:\\Lists\\fifo.omb", CFile::modeWrite, CFileException::accessDenied },
        { "", CFile::modeRead, CFileException::fileNotFound },
    };
    for (const auto& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path, c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(fileCause([&] { CFile thrown(c.path, c.flags); }), c.cause) << c.path;
    }
}

TEST_F(FileTest, NamesThatAreNotUtf8AreWindows1252)
{
    {
        CFile created("C:\\Lists\\caf\xE9.omb", CFile::modeCreate | CFile::modeWrite);
        created.Write("latin", 5);
    }
    EXPECT_EQ(contents(linux("Lists/caf\xE9.omb")), "latin"); // the bytes as written
    // The same file by its UTF-8 name, in another case.
    CFile file;
    ASSERT_TRUE(file.Open("C:\\LISTS\\CAF\xC3\x89.OMB", CFile::modeRead));
    char text[8] = {};
    EXPECT_EQ(file.Read(text, sizeof text), 5u);
    EXPECT_STREQ(text, "latin");
}

TEST_F(FileTest, ShareModesConflict)
{
    put(linux("Lists/shared.omb"), "x");
    const char* path = "C:\\Lists\\shared.omb";
    CFile first(path, CFile::modeRead | CFile::shareExclusive);
    CFileException error;
    CFile second;
    EXPECT_FALSE(second.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_TRUE(second.Open(path, CFile::modeRead | CFile::shareDenyNone)); // asks for no lock
    first.Close();

    CFile reader1(path, CFile::modeRead | CFile::shareDenyWrite);
    CFile reader2(path, CFile::modeRead | CFile::shareDenyWrite);
    EXPECT_EQ(fileCause([&] { CFile writer(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive); }),
        CFileException::sharingViolation);
    EXPECT_EQ(contents(linux("Lists/shared.omb")), "x"); // not truncated by the refused open
}

TEST_F(FileTest, FullDiskIsReported)
{
    fs::create_symlink("/dev/full", linux("Lists/full.omb"));
    CFile file("C:\\Lists\\full.omb", CFile::modeWrite);
    EXPECT_EQ(fileCause([&] { file.Write("data", 4); }), CFileException::diskFull);
}

TEST_F(FileTest, CloseReportsWritesTheDiskCouldNotKeep)
{
    // The file system takes the writes; its device, a file on a full disk,
    // cannot store them, which shows when they are synced.
    fs::create_directories(linux("scratch"));
    fs::create_directories(linux("thin"));
    if (!testsupport::enterPrivateMounts()
        || !testsupport::mountDiskThatCannotKeepWrites(linux("thin"), linux("scratch")))
        GTEST_SKIP() << "only root with a loop device can make a disk that fails its writes late";
    const std::string block(32 * 1024, 'b');
    CFile file("C:\\thin\\big.omb", CFile::modeCreate | CFile::modeWrite);
    for (int i = 0; i < 64; ++i)
        file.Write(block.data(), static_cast<UINT>(block.size()));
    const int cause = fileCause([&] { file.Close(); });
    EXPECT_EQ(cause, CFileException::diskFull);
    EXPECT_FALSE(file.IsOpen());

    // A file opened only for reading has nothing to sync and closes quietly.
    CFile reader("C:\\thin\\big.omb", CFile::modeRead);
    EXPECT_EQ(fileCause([&] { reader.Close(); }), -1);
}

TEST(FileException, CausesFromSystemErrors)
{
    struct Case {
        int error;
        int cause;
    };
    const Case cases[] = {
        { 0, CFileException::none },
        { ENOENT, CFileException::fileNotFound },
        { ENOTDIR, CFileException::badPath },
        { ENODEV, CFileException::badPath },
        { EACCES, CFileException::accessDenied },
        { EROFS, CFileException::accessDenied },
        { ENXIO, CFileException::accessDenied },
        { EWOULDBLOCK, CFileException::sharingViolation },
        { ENOSPC, CFileException::diskFull },
        { EIO, CFileException::hardIO },
        { EMFILE, CFileException::tooManyOpenFiles },
        { ESPIPE, CFileException::badSeek },
        { EBADF, CFileException::generic },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.error), c.cause) << c.error;
}

TEST(Exceptions, ThrownAsPointersCaughtByTheBase)
{
    const auto kind = [](void (*thrower)()) -> std::string {
        try {
            thrower();
        } catch (CException* e) {
            std::string name = dynamic_cast<CUserException*>(e) ? "user"
                : dynamic_cast<CMemoryException*>(e)            ? "memory"
                : dynamic_cast<CArchiveException*>(e)           ? "archive"
                : dynamic_cast<CFileException*>(e)              ? "file"
                                                                : "?";
            e->Delete();
            return name;
        }
        return "none";
    };
    EXPECT_EQ(kind([] { AfxThrowUserException(); }), "user");
    EXPECT_EQ(kind([] { AfxThrowMemoryException(); }), "memory");
    EXPECT_EQ(kind([] { AfxThrowArchiveException(CArchiveException::endOfFile); }), "archive");
    EXPECT_EQ(kind([] { AfxThrowFileException(CFileException::diskFull, ENOSPC, "C:\\X"); }), "file");
    EXPECT_EQ(archiveCause([] { AfxThrowArchiveException(CArchiveException::endOfFile, "C:\\X"); }), 3);
}

TEST_F(FileTest, StdioTextModeWritesCrLf)
{
    {
        CStdioFile report;
        ASSERT_TRUE(report.Open("C:\\setup.err", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        report.WriteString("InstallFiles: Installing 1 shared files.\n");
        report.WriteString("MakeDirectory: something went wrong.");
        report.Close();
    }
    EXPECT_EQ(contents(linux("setup.err")),
        "InstallFiles: Installing 1 shared files.\r\nMakeDirectory: something went wrong.");
    {
        CStdioFile binary("C:\\bin.txt", CFile::modeCreate | CFile::modeWrite);
        binary.WriteString("a\nb\n");
    } // the destructor writes what is buffered
    EXPECT_EQ(contents(linux("bin.txt")), "a\nb\n");
}

TEST_F(FileTest, StdioReadsLines)
{
    // A CR LF across the buffer's edge, a lone CR, and a last line without end.
    const std::string first(4095, 'x');
    put(linux("lines.txt"), first + "\r\nsecond\rstill\r\n\r\nlast");
    CStdioFile text("C:\\lines.txt", CFile::modeRead | CFile::typeText);
    CString line;
    ASSERT_TRUE(text.ReadString(line));
    EXPECT_EQ(line.GetLength(), 4095);
    ASSERT_TRUE(text.ReadString(line));
    EXPECT_EQ(line, "second\rstill");
    ASSERT_TRUE(text.ReadString(line));
    EXPECT_EQ(line, "");
    char buffer[3];
    EXPECT_STREQ(text.ReadString(buffer, sizeof buffer), "la"); // cut to the buffer
    EXPECT_STREQ(text.ReadString(buffer, sizeof buffer), "st");
    EXPECT_EQ(text.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_FALSE(text.ReadString(line));

    CStdioFile binary("C:\\lines.txt", CFile::modeRead);
    binary.Seek(4095, CFile::begin);
    char raw[4] = {};
    EXPECT_EQ(binary.Read(raw, 2), 2u);
    EXPECT_EQ(std::string(raw, 2), "\r\n");
}

TEST_F(FileTest, StdioPositionCountsBufferedBytes)
{
    CStdioFile file("C:\\pos.txt", CFile::modeCreate | CFile::modeReadWrite | CFile::typeText);
    file.WriteString("ab\n");
    EXPECT_EQ(file.GetPosition(), 4u);
    EXPECT_EQ(file.GetLength(), 4u);
    file.SeekToBegin();
    char c = 0;
    EXPECT_EQ(file.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(file.GetPosition(), 1u);
    file.Write("X", 1); // goes where the reading stopped
    file.Close();
    EXPECT_EQ(contents(linux("pos.txt")), "aX\r\n");
}

TEST_F(FileTest, ArchiveStoresAndLoads)
{
    const std::string text = "C:\\A.WAV\r\nC:\\B.WAV\r\n";
    {
        CFile file("C:\\list.omb", CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 8);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_EQ(ar.GetFile(), &file);
        ar.Write(text.data(), static_cast<UINT>(text.size()));
        EXPECT_EQ(archiveCause([&] {
            char b;
            ar.Read(&b, 1);
        }),
            CArchiveException::writeOnly);
        ar.Close();
    }
    EXPECT_EQ(contents(linux("list.omb")), text);

    CFile file("C:\\list.omb", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(ar.IsLoading());
    char buffer[64];
    EXPECT_EQ(ar.Read(buffer, 10), 10u);
    EXPECT_EQ(ar.Read(buffer, 64), 10u); // what is left
    EXPECT_EQ(ar.Read(buffer, 64), 0u);
    EXPECT_EQ(archiveCause([&] { ar.Write("x", 1); }), CArchiveException::readOnly);
}

TEST_F(FileTest, ArchiveBufferOnDestructionAndAbort)
{
    CFile file("C:\\a.omb", CFile::modeCreate | CFile::modeWrite);
    {
        CArchive ar(&file, CArchive::store);
        ar.Write("kept", 4);
    }
    {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.Write("lost", 4);
    }
    {
        CArchive ar(&file, CArchive::store);
        ar.Write("gone", 4);
        ar.Abort();
    }
    file.Close();
    EXPECT_EQ(contents(linux("a.omb")), "kept");
}

TEST_F(FileTest, ArchiveReportsAFailedFlush)
{
    fs::create_symlink("/dev/full", linux("full.omb"));
    CFile file("C:\\full.omb", CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar.Write("data", 4);
    EXPECT_EQ(fileCause([&] { ar.Close(); }), CFileException::diskFull);
}

} // namespace
