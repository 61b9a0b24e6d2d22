#include "ProgramFixture.h"

#include "dos/dos.h"
#include "afx/CException.h"
#include "afx/CFile.h"
#include "user/testing/ScriptedUser.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::user::testing::ScriptedUser;

namespace {

class Document : public SampleProgram {
protected:
    // Gives the file behind a path on drive C: linuxPath("NOTES.TXT") and C:\NOTES.TXT are the
    // same file.
    std::string linuxPath(const char* relative) const { return m_drives.linuxPath('C', relative); }

    void writeFile(const char* relative, const std::string& bytes) const
    {
        // The temporary stream is closed when the statement ends, so the bytes can be read by
        // others on return.
        std::ofstream(linuxPath(relative), std::ios::binary) << bytes;
    }

    std::string readFile(const char* relative) const
    {
        std::ifstream in(linuxPath(relative), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // A failed open gives null, which the cast passes on as null.
    CSampleDoc* open(const char* path) { return dynamic_cast<CSampleDoc*>(m_app->OpenDocumentFile(path)); }

    const std::string kNotFound
        = "\nCannot find this file.\nPlease verify that the correct path and file name are given.";
};

TEST_F(Document, SaveWritesTheBytesAndOpenReadsThemBack)
{
    document()->m_strText = "one\r\ntwo\nthree"; // no line-end conversion either way
    document()->SetModifiedFlag();
    ASSERT_TRUE(document()->DoSave("C:\\NOTES.TXT"));
    EXPECT_EQ(readFile("NOTES.TXT"), "one\r\ntwo\nthree");
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(document()->GetPathName(), "C:\\NOTES.TXT");
    EXPECT_EQ(document()->GetTitle(), "NOTES.TXT");
    EXPECT_EQ(windowText(frame()->m_hWnd), "Sample - NOTES.TXT");
    EXPECT_EQ(m_app->GetRecentFile(0), "C:\\NOTES.TXT");

    m_run->Command(ID_FILE_NEW);
    EXPECT_EQ(document()->m_strText, "");
    EXPECT_EQ(windowText(frame()->m_hWnd), "Sample - notes");
    CSampleDoc* pDoc = open("C:\\notes.txt");
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_strText, "one\r\ntwo\nthree");
    EXPECT_EQ(pDoc->GetTitle(), "NOTES.TXT"); // the file name in upper case
    // The view was refreshed from the document it reuses.
    EXPECT_EQ(::SendDlgItemMessage(view()->m_hWnd, IDC_LINES, LB_GETCOUNT, 0, 0), 3);
}

TEST_F(Document, TheTitleUpperCasesAccentsAsWell)
{
    document()->m_strText = "one";
    ASSERT_TRUE(document()->DoSave("C:\\canci\xC3\xB3n \xE6\x9B\xB2.txt"));
    EXPECT_EQ(document()->GetTitle(), "CANCI\xC3\x93N \xE6\x9B\xB2.TXT");
    EXPECT_EQ(windowText(frame()->m_hWnd), "Sample - CANCI\xC3\x93N \xE6\x9B\xB2.TXT");
    // The path itself keeps its case.
    EXPECT_EQ(document()->GetPathName(), "C:\\canci\xC3\xB3n \xE6\x9B\xB2.txt");
}

TEST_F(Document, OpeningAMissingFileReportsItAndKeepsTheDocument)
{
    document()->m_strText = "kept";
    document()->SetModifiedFlag();
    {
        ScriptedUser user;
        // The modified document brings up this question before the open is tried. Answering No
        // lets the open go on, and as the file is missing, the text and the modified flag must
        // both survive.
        user.expectMessageBox("Sample", "Save Changes to notes?", MB_YESNOCANCEL, IDNO);
        user.expectMessageBox("Sample", "C:\\MISSING.TXT" + kNotFound, MB_ICONEXCLAMATION, IDOK);
        EXPECT_EQ(open("C:\\MISSING.TXT"), nullptr);
    }
    EXPECT_EQ(document()->m_strText, "kept");
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(document()->GetTitle(), "notes");
}

TEST_F(Document, AFileTooLargeIsTheDocumentsOwnMessageAndGivesANewDocument)
{
    writeFile("LIMIT.TXT", std::string(kMaxNotesLength, 'x'));
    writeFile("BIG.TXT", std::string(kMaxNotesLength + 1, 'x'));
    ASSERT_NE(open("C:\\LIMIT.TXT"), nullptr);
    EXPECT_EQ(document()->m_strText.GetLength(), static_cast<int>(kMaxNotesLength));
    {
        ScriptedUser user; // one message: the document's, and none from the framework
        user.expectMessageBox("Sample", "The file is too large to open.", MB_OK, IDOK);
        EXPECT_EQ(open("C:\\BIG.TXT"), nullptr);
    }
    EXPECT_EQ(document()->m_strText, "");
    EXPECT_EQ(document()->GetTitle(), "notes");
    EXPECT_EQ(document()->GetPathName(), "");
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(windowText(frame()->m_hWnd), "Sample - notes");
}

TEST_F(Document, AFileOpenedBySomeoneElseCannotBeRead)
{
    writeFile("BUSY.TXT", "busy");
    CFile other;
    ASSERT_TRUE(other.Open("C:\\BUSY.TXT", CFile::modeReadWrite | CFile::shareExclusive));
    ScriptedUser user;
    user.expectMessageBox(
        "Sample", "Unable to read from C:\\BUSY.TXT, it is opened by someone else.", MB_ICONEXCLAMATION, IDOK);
    EXPECT_EQ(open("C:\\BUSY.TXT"), nullptr);
}

TEST_F(Document, ADiskFullWhileSavingKeepsTheOldFile)
{
    // The process may not write files beyond a few bytes: a write past that
    // fails as on a full disk (EFBIG).
    writeFile("OLD.TXT", "the old notes");
    ASSERT_NE(open("C:\\OLD.TXT"), nullptr);
    // 200 bytes go well past the limit of 64 set below, so the write cannot complete.
    document()->m_strText = std::string(200, 'n').c_str();
    document()->SetModifiedFlag();

    // By default this signal kills the process at the limit; ignored, it lets the write fail with
    // an error that the save can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. A process without privileges could not raise a lowered hard
    // limit again.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    BOOL bSaved;
    {
        ScriptedUser user;
        user.expectMessageBox("Sample", "Destination disk drive is full.", MB_ICONEXCLAMATION, IDOK);
        bSaved = document()->DoFileSave();
    }
    // The limit holds for every file the process writes, so it is lifted before the checks, whose
    // output may go to a file too.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(bSaved);
    EXPECT_EQ(readFile("OLD.TXT"), "the old notes");
    EXPECT_TRUE(document()->IsModified());
    // Nothing is left behind beside it.
    find_t found;
    // A result other than 0 means that no file matched.
    EXPECT_NE(_dos_findfirst("C:\\OLD.TXT.*", _A_NORMAL, &found), 0u);
}

TEST_F(Document, SavingIntoAMissingDirectoryReportsThePath)
{
    ScriptedUser user;
    user.expectMessageBox("Sample", "C:\\NOWHERE\\A.TXT" + kNotFound, MB_ICONEXCLAMATION, IDOK);
    EXPECT_FALSE(document()->DoSave("C:\\NOWHERE\\A.TXT"));
    // A failed save does not give the document the path it was meant for.
    EXPECT_EQ(document()->GetPathName(), "");
}

TEST_F(Document, AFileOf4GiBOrMoreIsTooLargeToOpen)
{
    // Sparse: no disk space is taken. The length does not fit in 32 bits.
    for (const off_t length : { off_t(1) << 32, (off_t(1) << 32) + 1 }) {
        writeFile("HUGE.TXT", "");
        ASSERT_EQ(::truncate(linuxPath("HUGE.TXT").c_str(), length), 0);
        ScriptedUser user;
        user.expectMessageBox("Sample", "The file is too large to open.", MB_OK, IDOK);
        EXPECT_EQ(open("C:\\HUGE.TXT"), nullptr) << length;
    }
}

TEST_F(Document, SaveWritesThroughSymbolicLinksWhichStay)
{
    // LINK.TXT -> NEXT.TXT -> REAL/NOTES.TXT, relative links, the last in another directory.
    ASSERT_EQ(::mkdir(linuxPath("REAL").c_str(), 0755), 0);
    writeFile("REAL/NOTES.TXT", "old");
    ASSERT_EQ(::symlink("REAL/NOTES.TXT", linuxPath("NEXT.TXT").c_str()), 0);
    ASSERT_EQ(::symlink("NEXT.TXT", linuxPath("LINK.TXT").c_str()), 0);
    document()->m_strText = "new";
    ASSERT_TRUE(document()->DoSave("C:\\LINK.TXT"));

    EXPECT_EQ(readFile("REAL/NOTES.TXT"), "new");
    char target[64] = {};
    // readlink adds no terminator. The zeroed buffer and the byte held back supply it, and 8 is
    // the length of NEXT.TXT.
    EXPECT_EQ(::readlink(linuxPath("LINK.TXT").c_str(), target, sizeof target - 1), 8);
    EXPECT_STREQ(target, "NEXT.TXT");
    struct stat info;
    // lstat looks at the link itself, where stat would follow it and report a regular file.
    ASSERT_EQ(::lstat(linuxPath("NEXT.TXT").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    find_t found;
    // Nothing temporary may stay behind, neither beside the links nor beside the real file.
    EXPECT_NE(_dos_findfirst("C:\\*.~*", _A_NORMAL, &found), 0u);
    EXPECT_NE(_dos_findfirst("C:\\REAL\\*.~*", _A_NORMAL, &found), 0u);
}

// The link's target does not exist yet: the save has to create NEW.TXT and leave the link as it
// is, not replace the link with a file.
TEST_F(Document, SaveThroughADanglingLinkCreatesTheFileItNames)
{
    ASSERT_EQ(::symlink("NEW.TXT", linuxPath("LINK.TXT").c_str()), 0);
    document()->m_strText = "first";
    ASSERT_TRUE(document()->DoSave("C:\\LINK.TXT"));
    EXPECT_EQ(readFile("NEW.TXT"), "first");
    struct stat info;
    ASSERT_EQ(::lstat(linuxPath("LINK.TXT").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(Document, SaveReplacesTheFileItNamesAndLeavesItsOtherHardLinks)
{
    // Writing into the shared file could not keep it whole on a failed save.
    writeFile("NOTES.TXT", "old");
    // Both names now refer to one file. The save puts a new file under NOTES.TXT, so COPY.TXT goes
    // on naming the old one with its old bytes.
    ASSERT_EQ(::link(linuxPath("NOTES.TXT").c_str(), linuxPath("COPY.TXT").c_str()), 0);
    document()->m_strText = "new";
    ASSERT_TRUE(document()->DoSave("C:\\NOTES.TXT"));
    EXPECT_EQ(readFile("NOTES.TXT"), "new");
    EXPECT_EQ(readFile("COPY.TXT"), "old");
}

TEST_F(Document, ASaveKeepsTheModeOfTheFileItReplaces)
{
    writeFile("NOTES.TXT", "old");
    ASSERT_EQ(::chmod(linuxPath("NOTES.TXT").c_str(), 0640), 0);
    document()->m_strText = "new";
    ASSERT_TRUE(document()->DoSave("C:\\NOTES.TXT"));
    struct stat info;
    ASSERT_EQ(::stat(linuxPath("NOTES.TXT").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(Document, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    writeFile("NOTES.TXT", "the old notes");
    document()->m_strText = std::string(200, 'n').c_str();

    // A save killed half way: the system kills the process when it writes
    // past its file size limit.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of SIGXFSZ also dumps core, which is turned off here.
        rlimit none { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit small { 64, 64 };
        ::setrlimit(RLIMIT_FSIZE, &small);
        // A child inherits ignored signals. Were this one ignored, the write would only fail and
        // the save would clean up instead of dying.
        std::signal(SIGXFSZ, SIG_DFL);
        // The 200 bytes pass the limit of 64, so the child should die in here. If it does not,
        // _exit ends it without running the rest of the tests a second time, and the parent
        // notices that no signal came.
        document()->DoSave("C:\\NOTES.TXT");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(readFile("NOTES.TXT"), "the old notes");
    // The new file had no name yet: nothing of it is left.
    find_t found;
    EXPECT_NE(_dos_findfirst("C:\\NOTES.TXT.*", _A_NORMAL, &found), 0u);

    // Leftovers of saves killed between naming the new file and the rename
    // (or on a file system where it is named from the start), a file
    // another save is writing now, and files of other names.
    writeFile("NOTES.TXT.~0", "old");
    writeFile("NOTES.TXT.~7", "older");
    writeFile("NOTES.TXT.~1", "");
    // The lock belongs to this open of the file, not to the process, so the save below meets it as
    // if another process held it, although it runs in the same one.
    const int writing = ::open(linuxPath("NOTES.TXT.~1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);
    // What follows the tilde is no number, so this is a file of the user's and not a leftover.
    writeFile("NOTES.TXT.~old", "mine");
    writeFile("OTHER.TXT.~0", "other");

    document()->m_strText = "the new notes";
    ASSERT_TRUE(document()->DoSave("C:\\NOTES.TXT"));
    ::close(writing);
    EXPECT_EQ(readFile("NOTES.TXT"), "the new notes");
    // Unlocked leftovers of this file go, whatever their number; the locked one and the files of
    // other names stay.
    EXPECT_NE(::access(linuxPath("NOTES.TXT.~0").c_str(), F_OK), 0);
    EXPECT_NE(::access(linuxPath("NOTES.TXT.~7").c_str(), F_OK), 0);
    EXPECT_EQ(::access(linuxPath("NOTES.TXT.~1").c_str(), F_OK), 0);
    EXPECT_EQ(readFile("NOTES.TXT.~old"), "mine");
    EXPECT_EQ(readFile("OTHER.TXT.~0"), "other");
}

TEST_F(Document, OpeningAFileRemovesWhatAKilledSaveOfItLeft)
{
    writeFile("NOTES.TXT", "notes");
    writeFile("NOTES.TXT.~3", "half");
    writeFile("OTHER.TXT.~0", "other");
    // Opening cleans up as saving does, but only the leftovers of the file being opened.
    ASSERT_NE(open("C:\\NOTES.TXT"), nullptr);
    EXPECT_NE(::access(linuxPath("NOTES.TXT.~3").c_str(), F_OK), 0);
    EXPECT_EQ(readFile("OTHER.TXT.~0"), "other");
}

struct ReportCase {
    const char* name;
    // A function and not a finished exception, so that each case creates its own object when it
    // runs, and the test can release it.
    CException* (*make)();
    BOOL bSaving;
    const char* text;
};

void PrintTo(const ReportCase& c, std::ostream* os)
{
    *os << '"' << c.name << '"';
}

class Report : public SampleProgram, public testing::WithParamInterface<ReportCase> {};

TEST_P(Report, ShowsTheStringOfTheFailure)
{
    const ReportCase& c = GetParam();
    CException* e = c.make();
    ScriptedUser user;
    user.expectMessageBox("Sample", c.text, MB_ICONEXCLAMATION, IDOK);
    document()->ReportSaveLoadException(
        "C:\\X.TXT", e, c.bSaving, c.bSaving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
    e->Delete();
}

CException* fileError(int cause)
{
    return new CFileException(cause);
}

INSTANTIATE_TEST_SUITE_P(Failures, Report,
    testing::Values(
        ReportCase { "NotFound", [] { return fileError(CFileException::fileNotFound); }, FALSE,
            "C:\\X.TXT\nCannot find this file.\nPlease verify that the correct path and file name are given." },
        ReportCase { "BadPathSaving", [] { return fileError(CFileException::badPath); }, TRUE,
            "C:\\X.TXT\nCannot find this file.\nPlease verify that the correct path and file name are given." },
        ReportCase {
            "DiskFull", [] { return fileError(CFileException::diskFull); }, TRUE, "Destination disk drive is full." },
        ReportCase { "DeniedReading", [] { return fileError(CFileException::accessDenied); }, FALSE,
            "Unable to read from C:\\X.TXT, it is opened by someone else." },
        ReportCase { "SharingWriting", [] { return fileError(CFileException::sharingViolation); }, TRUE,
            "Unable to write to C:\\X.TXT, it is read-only or opened by someone else." },
        ReportCase { "HardIoReading", [] { return fileError(CFileException::hardIO); }, FALSE,
            "An unexpected error occured while reading C:\\X.TXT." },
        ReportCase { "GenericWriting", [] { return fileError(CFileException::generic); }, TRUE,
            "An unexpected error occured while writing C:\\X.TXT." },
        ReportCase { "ShortFile",
            [] { return static_cast<CException*>(new CArchiveException(CArchiveException::endOfFile)); }, FALSE,
            "Unexpected file format." },
        ReportCase { "OutOfMemoryOpening", [] { return static_cast<CException*>(new CMemoryException); }, FALSE,
            "Failed to open document." },
        ReportCase { "OutOfMemorySaving", [] { return static_cast<CException*>(new CMemoryException); }, TRUE,
            "Failed to save document." }),
    [](const testing::TestParamInfo<ReportCase>& row) { return std::string(row.param.name); });

TEST_F(Document, AUserExceptionIsNotReportedAgain)
{
    CUserException* e = new CUserException;
    ScriptedUser user; // expects nothing
    document()->ReportSaveLoadException("C:\\X.TXT", e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    e->Delete();
}

} // namespace
