// The scripted person that GUI tests use.
#include "UserTestSupport.h"

#include "user/testing/ScriptedUser.h"

#include <gtest/gtest-spi.h>

using namespace usertest;
using platform::user::testing::ScriptedUser;

namespace {

constexpr UINT kDirectoryDialog = 300;
constexpr int kPath = 427;
constexpr int kSubdirs = 232;
constexpr int kTypes = 1136;
constexpr int kFiles = 1120;
constexpr int kHelp = 1038;

// What the dialog procedure read when OK was pressed. The -1 defaults are no valid index, so a
// selection that was never read cannot pass for item 0.
struct Seen {
    std::string path;
    UINT subdirs = 0;
    LRESULT type = -1;
    LRESULT file = -1;
    int typeChanges = 0;
    int focusAtOk = 0;
};
Seen g_seen;

// The procedure is a plain function without captures, so it hands its findings to the tests
// through g_seen.
BOOL directoryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        for (const char* type : { "Wave Files (*.wav) ", "MIDI Files (*.mid) " })
            SendDlgItemMessage(dialog, kTypes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
        for (const char* file : { "a.wav", "b.wav", "c.wav" })
            SendDlgItemMessage(dialog, kFiles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file));
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    // The control's identifier fills wParam and the notification code sits in the high word of
    // lParam, so both must be tested.
    if (wParam == kTypes && HIWORD(static_cast<DWORD>(lParam)) == CBN_SELCHANGE)
        ++g_seen.typeChanges;
    if (wParam == IDOK) {
        // The controls are read before EndDialog, while the dialog still has them.
        char text[64];
        GetDlgItemText(dialog, kPath, text, sizeof text);
        g_seen.path = text;
        g_seen.subdirs = IsDlgButtonChecked(dialog, kSubdirs);
        g_seen.type = SendDlgItemMessage(dialog, kTypes, CB_GETCURSEL, 0, 0);
        // The list allows extended selection, so the item with the caret is read rather than a
        // single current selection.
        g_seen.file = SendDlgItemMessage(dialog, kFiles, LB_GETCARETINDEX, 0, 0);
        g_seen.focusAtOk = GetDlgCtrlID(GetFocus());
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

class ScriptedUserTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        g_seen = Seen {};
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.cx = 200;
        t.cy = 120;
        t.caption = "Ombrelo Directory";
        t.controls = {
            { "EDIT", "", kPath, ES_LOWERCASE | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 34, 34, 153, 12 },
            { "BUTTON", "S&earch All Subdirectories", kSubdirs, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 10, 50, 100,
                12 },
            { "COMBOBOX", "", kTypes, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 10, 66, 93, 36 },
            { "LISTBOX", "", kFiles, LBS_NOTIFY | LBS_EXTENDEDSEL | WS_BORDER | WS_VISIBLE, 110, 66, 80, 30 },
            { "BUTTON", "&Continue", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 43, 100, 40, 14 },
            { "BUTTON", "&Exit", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 115, 100, 40, 14 },
            { "BUTTON", "&Help", kHelp, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_DISABLED, 160, 100, 30, 14 },
        };
        RegisterDialogTemplate(kInstance, kDirectoryDialog, t);
    }
    int runDirectoryDialog()
    {
        return DialogBoxParam(kInstance, MAKEINTRESOURCE(kDirectoryDialog), 0, directoryProc, 0);
    }
};

TEST_F(ScriptedUserTest, AnswersMessageBoxesInOrder)
{
    ScriptedUser user;
    user.expectMessageBox("Ombrelo", "Save Changes to playlst?", MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDNO);
    user.expectMessageBox("Ombrelo", "KSError: no file", MB_OKCANCEL, IDCANCEL);
    EXPECT_EQ(MessageBox(0, "Save Changes to playlst?", "Ombrelo", MB_YESNOCANCEL | MB_ICONEXCLAMATION), IDNO);
    EXPECT_EQ(MessageBox(0, "KSError: no file", "Ombrelo", MB_OKCANCEL), IDCANCEL);
    EXPECT_TRUE(user.done());
}

TEST_F(ScriptedUserTest, DrivesADialogByControlIdentifier)
{
    ScriptedUser user;
    // Choosing type 1 must raise CBN_SELCHANGE once, which the procedure counts. The help button
    // is disabled by its template, and the path starts empty.
    user.expectDialog(kDirectoryDialog)
        .expectText(kPath, "")
        .expectEnabled(kHelp, false)
        .setText(kPath, "c:\\ombrelo")
        .check(kSubdirs)
        .select(kTypes, 1)
        .select(kFiles, 2)
        .click(IDOK);
    EXPECT_EQ(runDirectoryDialog(), IDOK);
    EXPECT_EQ(g_seen.path, "c:\\ombrelo");
    EXPECT_EQ(g_seen.subdirs, BST_CHECKED);
    EXPECT_EQ(g_seen.type, 1);
    EXPECT_EQ(g_seen.typeChanges, 1);
    EXPECT_EQ(g_seen.file, 2);
    // As with a mouse, the button has the focus when it is pressed.
    EXPECT_EQ(g_seen.focusAtOk, IDOK);
}

TEST_F(ScriptedUserTest, DialogsByCaptionAndEndCodes)
{
    ScriptedUser user;
    // Here the script gives an end code and names no button.
    user.expectDialogCaption("Ombrelo Directory").end(IDCANCEL);
    EXPECT_EQ(runDirectoryDialog(), IDCANCEL);
}

TEST_F(ScriptedUserTest, UnexpectedMessageBoxFailsAndIsClosed)
{
    int result = 0;
    // The macro wants exactly one nonfatal failure that contains the given text. The user lives
    // inside the block so that a failure reported by its destructor is caught too.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            result = MessageBox(0, "Surprise", "Ombrelo", MB_YESNOCANCEL);
        },
        "unexpected message box \"Ombrelo\": \"Surprise\"");
    // The box is closed as if cancelled, so the caller gets an answer and does not wait.
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ScriptedUserTest, MismatchedMessageBoxFails)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            user.expectMessageBox("Ombrelo", "Expected text", MB_OK, IDOK);
            MessageBox(0, "Other text", "Ombrelo", MB_OK);
        },
        "Expected text");
}

TEST_F(ScriptedUserTest, UnexpectedDialogFailsAndIsCancelled)
{
    int code = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            code = runDirectoryDialog();
        },
        "unexpected dialog 300");
    EXPECT_EQ(code, IDCANCEL);
}

TEST_F(ScriptedUserTest, ClickOnADisabledButtonFailsAndCancels)
{
    int code = 0;
    // The script must stop at the failed click: had it gone on to IDOK, the code would be IDOK
    // instead of IDCANCEL.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            user.expectDialog(kDirectoryDialog).click(kHelp).click(IDOK);
            code = runDirectoryDialog();
        },
        "control 1038 is disabled");
    EXPECT_EQ(code, IDCANCEL);
}

TEST_F(ScriptedUserTest, ScriptThatLeavesItsDialogOpenFailsInsteadOfHanging)
{
    int code = 0;
    // The script fills in the path but never presses a button, and without the forced cancel
    // DialogBoxParam would not return.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            user.expectDialog(kDirectoryDialog).setText(kPath, "x");
            code = runDirectoryDialog();
        },
        "still open when its script ended");
    EXPECT_EQ(code, IDCANCEL);
}

TEST_F(ScriptedUserTest, ExpectationThatNeverCameFailsAtTheEnd)
{
    // No box is shown at all, so the failure can come only from the destructor at the end of the
    // block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            user.expectMessageBox("Ombrelo", "Never shown", MB_OK, IDOK);
        },
        "never came");
}

} // namespace
