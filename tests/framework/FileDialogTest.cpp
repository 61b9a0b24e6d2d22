#include "ProgramFixture.h"

#include "dos/dos.h"
#include "framework/CFileDialog.h"
#include "user/testing/ScriptedUser.h"

#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::user::testing::ScriptedUser;

namespace {

class FileDialog : public SampleProgram {
protected:
    void SetUp() override
    {
        SampleProgram::SetUp();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on a half-built tree.
        ASSERT_EQ(_mkdir("C:\\DIR"), 0);
        ASSERT_EQ(_mkdir("C:\\DIR\\SUB"), 0);
        // Each stream is a temporary, destroyed at the end of its statement, so the file is
        // flushed and closed before a dialog looks for it.
        std::ofstream(m_drives.linuxPath('C', "DIR/A.TXT")) << "in dir";
        std::ofstream(m_drives.linuxPath('C', "DIR/SUB/B.TXT")) << "in sub";
        std::ofstream(m_drives.linuxPath('C', "DIR/SUB/C.LOG")) << "log";
        // Relative names typed into the dialogs start from here: "SUB\C.LOG" means
        // C:\DIR\SUB\C.LOG.
        ASSERT_EQ(_chdir("C:\\DIR"), 0);
    }

    static std::string currentDirectory()
    {
        char szDir[260] = {};
        // A failed call yields an empty string, which then fails the caller's comparison instead
        // of building a string from null.
        return _getcwd(szDir, sizeof szDir) != nullptr ? szDir : "";
    }
};

TEST_F(FileDialog, OpenShowsTheDocumentFiltersAndOpensTheChosenFile)
{
    {
        ScriptedUser user;
        user.expectDialogCaption("File Open")
            .run([](HWND hDlg) {
                // The template's filter first, then all files.
                HWND hTypes = ::GetDlgItem(hDlg, cmb1);
                ASSERT_EQ(::SendMessage(hTypes, CB_GETCOUNT, 0, 0), 2);
                char szText[64] = {};
                ::SendMessage(hTypes, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(szText));
                EXPECT_STREQ(szText, "Notes (*.txt)");
                ::SendMessage(hTypes, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(szText));
                EXPECT_STREQ(szText, "All Files (*.*)");
            })
            .expectText(stc1, "C:\\DIR")
            .setText(edt1, "SUB") // a directory name moves there
            .click(IDOK)
            .setText(edt1, "B.TXT")
            .click(IDOK);
        m_run->Command(ID_FILE_OPEN);
    }
    EXPECT_EQ(document()->m_strText, "in sub");
    EXPECT_EQ(document()->GetPathName(), "C:\\DIR\\SUB\\B.TXT");
    // The directory the user went to stays current.
    EXPECT_EQ(currentDirectory(), "C:\\DIR\\SUB");
}

TEST_F(FileDialog, CancelOpensNothing)
{
    // The text is set without any file behind it, so both the text and the empty path name must
    // come through the cancelled dialog unchanged.
    document()->m_strText = "kept";
    {
        ScriptedUser user;
        user.expectDialogCaption("File Open").click(IDCANCEL);
        m_run->Command(ID_FILE_OPEN);
    }
    EXPECT_EQ(document()->m_strText, "kept");
    EXPECT_EQ(document()->GetPathName(), "");
}

TEST_F(FileDialog, ResultsGiveThePathTheNameOffsetAndTheFilterIndex)
{
    CFileDialog dlg(
        TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Notes (*.txt)|*.txt|Logs (*.log)|*.log||");
    ScriptedUser user;
    user.expectDialogCaption("Open").select(cmb1, 1).setText(edt1, "SUB\\C.LOG").click(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_ofn.lpstrFile, "C:\\DIR\\SUB\\C.LOG");
    EXPECT_EQ(dlg.m_ofn.nFileOffset, 11u);
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
    EXPECT_EQ(dlg.GetPathName(), "C:\\DIR\\SUB\\C.LOG");
    EXPECT_EQ(dlg.GetFileName(), "C.LOG");
}

TEST_F(FileDialog, SaveAsProposesTheTitleWithTheExtensionAndAddsItToABareName)
{
    document()->m_strText = "mine";
    {
        ScriptedUser user;
        user.expectDialogCaption("File Save As").expectText(edt1, "notes.txt").setText(edt1, "MINE").click(IDOK);
        m_run->Command(ID_FILE_SAVE_AS);
    }
    // The typed name has no extension, so the default one is added in its own lower case: MINE
    // becomes MINE.txt. The title checked next is in upper case, so the two must be compared
    // separately.
    EXPECT_EQ(document()->GetPathName(), "C:\\DIR\\MINE.txt");
    EXPECT_EQ(document()->GetTitle(), "MINE.TXT");
    std::ifstream saved(m_drives.linuxPath('C', "DIR/MINE.txt"));
    std::string text;
    std::getline(saved, text);
    EXPECT_EQ(text, "mine");

    // Save now writes under that name without asking.
    document()->m_strText = "again";
    {
        ScriptedUser user;
        m_run->Command(ID_FILE_SAVE);
    }
    // A second stream is needed, since the first one has already read to the end of the earlier
    // contents.
    std::ifstream again(m_drives.linuxPath('C', "DIR/MINE.txt"));
    std::getline(again, text);
    EXPECT_EQ(text, "again");
}

// Makes a file read-only for this process while it lives: by its permission
// bits, or, for root (whom they do not stop), by the immutable flag.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path)
        : m_path(path)
    {
        if (::geteuid() != 0) {
            m_made = ::chmod(path.c_str(), 0444) == 0;
            return;
        }
        int fd = ::open(path.c_str(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_made = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~ReadOnlyFile()
    {
        if (!m_made)
            return;
        if (::geteuid() != 0) {
            ::chmod(m_path.c_str(), 0644);
            return;
        }
        int fd = ::open(m_path.c_str(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    bool made() const { return m_made; }

private:
    std::string m_path;
    bool m_made = false;
};

TEST_F(FileDialog, SaveAsAsksBeforeReplacingAFile)
{
    document()->m_strText = "new";
    {
        ScriptedUser user;
        // The first OK meets the existing A.TXT and raises the question scripted below. After the
        // answer No the Save As dialog is still open, so Cancel is needed to end it.
        user.expectDialogCaption("File Save As").setText(edt1, "A.TXT").click(IDOK).click(IDCANCEL);
        user.expectMessageBox("File Save As", "C:\\DIR\\A.TXT already exists.\nDo you want to replace it?",
            MB_YESNO | MB_ICONEXCLAMATION, IDNO);
        m_run->Command(ID_FILE_SAVE_AS);
    }
    std::string text;
    // If the file could not be opened, text would stay empty and the comparison would fail.
    std::getline(std::ifstream(m_drives.linuxPath('C', "DIR/A.TXT")), text);
    EXPECT_EQ(text, "in dir");
    EXPECT_EQ(document()->GetPathName(), "");
}

TEST_F(FileDialog, SavingAReadOnlyFileRunsSaveAsAndKeepsTheFile)
{
    document()->m_strText = "first";
    // Given a path, DoSave writes there without a dialog and makes RO.TXT the document's file. It
    // has to run before the file is protected.
    ASSERT_TRUE(document()->DoSave("C:\\DIR\\RO.TXT"));
    ReadOnlyFile readOnly(m_drives.linuxPath('C', "DIR/RO.TXT"));
    // GTEST_SKIP returns from the test body, so nothing below runs without real protection.
    if (!readOnly.made())
        GTEST_SKIP() << "this file system cannot make a file read-only for this process";
    document()->m_strText = "second";
    // Sets the flag so that the later check shows the save through the dialog cleared it.
    document()->SetModifiedFlag();
    {
        ScriptedUser user;
        // The dialog proposes the document's current name without its directory; the script
        // replaces it with one that can be written.
        user.expectDialogCaption("File Save As").expectText(edt1, "RO.TXT").setText(edt1, "RW.TXT").click(IDOK);
        m_run->Command(ID_FILE_SAVE);
    }
    EXPECT_EQ(document()->GetPathName(), "C:\\DIR\\RW.TXT");
    EXPECT_FALSE(document()->IsModified());
    std::string text;
    // Both files are read: the protected one must keep its old text, and the new one must hold the
    // text being saved.
    std::getline(std::ifstream(m_drives.linuxPath('C', "DIR/RO.TXT")), text);
    EXPECT_EQ(text, "first");
    std::getline(std::ifstream(m_drives.linuxPath('C', "DIR/RW.TXT")), text);
    EXPECT_EQ(text, "second");
}

TEST_F(FileDialog, SavingOverAReadOnlyFileIsRefused)
{
    std::ofstream(m_drives.linuxPath('C', "DIR/RO.TXT")) << "first";
    ReadOnlyFile readOnly(m_drives.linuxPath('C', "DIR/RO.TXT"));
    if (!readOnly.made())
        GTEST_SKIP() << "this file system cannot make a file read-only for this process";
    document()->m_strText = "second";
    {
        ScriptedUser user;
        user.expectMessageBox("Sample",
            "Unable to write to C:\\DIR\\RO.TXT, it is read-only or opened by someone else.", MB_ICONEXCLAMATION, IDOK);
        EXPECT_FALSE(document()->DoSave("C:\\DIR\\RO.TXT"));
    }
    std::string text;
    std::getline(std::ifstream(m_drives.linuxPath('C', "DIR/RO.TXT")), text);
    EXPECT_EQ(text, "first");
}

TEST_F(FileDialog, FindUsesTheProgramsTemplateWithHiddenControls)
{
    {
        ScriptedUser user;
        user.expectDialog(IDD_FIND)
            .run([](HWND hDlg) {
                char szCaption[32] = {};
                ::GetWindowText(hDlg, szCaption, sizeof szCaption);
                EXPECT_STREQ(szCaption, "Find");
                for (int nID : { stc3, edt1, lst1, chx1 })
                    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDlg, nID))) << nID;
                for (int nID : { lst2, cmb1, cmb2, pshHelp, IDC_SUBDIRS })
                    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDlg, nID))) << nID;
                EXPECT_EQ(::GetFocus(), ::GetDlgItem(hDlg, lst2));
                // The derived dialog's members reached the check box.
                EXPECT_EQ(::IsDlgButtonChecked(hDlg, IDC_SUBDIRS), BST_CHECKED);
                // Centred over the main window.
                RECT rcDlg;
                RECT rcMain;
                ::GetWindowRect(hDlg, &rcDlg);
                ::GetWindowRect(AfxGetMainWnd()->m_hWnd, &rcMain);
                EXPECT_NEAR((rcDlg.left + rcDlg.right) / 2, (rcMain.left + rcMain.right) / 2, 1);
                EXPECT_NEAR((rcDlg.top + rcDlg.bottom) / 2, (rcMain.top + rcMain.bottom) / 2, 1);
                // WM_PAINT reaches the derived dialog's handler, which
                // validates the dialog although it draws nothing.
                ::InvalidateRect(hDlg, nullptr, TRUE);
                ::UpdateWindow(hDlg);
                RECT rcUpdate;
                EXPECT_FALSE(::GetUpdateRect(hDlg, &rcUpdate, FALSE));
            })
            .check(IDC_SUBDIRS, false)
            .select(cmb1, 1)
            .click(IDOK);
        m_run->Command(ID_NOTES_FIND);
    }
    EXPECT_EQ(document()->m_strFindDirectory, "C:\\DIR");
    EXPECT_EQ(document()->m_nFindFilterIndex, 2u);
    EXPECT_EQ(document()->m_bFindSubdirs, FALSE);
    EXPECT_EQ(sampleLog(), std::vector<std::string> { "find first paint" });
}

TEST_F(FileDialog, FindInTheRootKeepsTheBackslash)
{
    // A root path is the one directory path that ends in a backslash; without it, "C:" would mean
    // the drive's current directory.
    ASSERT_EQ(_chdir("C:\\"), 0);
    {
        ScriptedUser user;
        user.expectDialog(IDD_FIND).click(IDOK);
        m_run->Command(ID_NOTES_FIND);
    }
    EXPECT_EQ(document()->m_strFindDirectory, "C:\\");
    // The script changes no control, so this and the next check give the dialog's defaults: the
    // first filter, with subdirectories included.
    EXPECT_EQ(document()->m_nFindFilterIndex, 1u);
    EXPECT_EQ(document()->m_bFindSubdirs, TRUE);
}

} // namespace
