#include "ProgramFixture.h"

#include "user/testing/ScriptedUser.h"

using platform::user::testing::ScriptedUser;

namespace {

constexpr UINT IDD_COUNT = 900;
constexpr int IDC_VALUE = 1001;
constexpr int IDC_LABEL = 1002;
constexpr int IDC_OTHER = 1003;

DialogTemplate countTemplate()
{
    DialogTemplate t;
    t.id = IDD_COUNT;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 150;
    t.cy = 60;
    t.caption = "Count";
    t.controls = {
        { "EDIT", "", IDC_VALUE, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10, 60, 12 },
        { "STATIC", "", IDC_LABEL, WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 26, 100, 8 },
        { "BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 40, 40, 14 },
        { "BUTTON", "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 55, 40, 40, 14 },
        { "BUTTON", "Other", IDC_OTHER, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 100, 40, 40, 14 },
    };
    return t;
}

class CCountDlg : public CDialog {
public:
    CCountDlg()
        : CDialog(IDD_COUNT)
    {
    }
    DWORD m_dwValue = 3;
    CString m_strLabel = "three";
    HWND m_hWndOwner = 0;

    BOOL OnInitDialog() override
    {
        // The base class fills the controls from the members here. The owner is noted now because
        // the window no longer exists once DoModal has returned.
        BOOL bResult = CDialog::OnInitDialog();
        m_hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
        return bResult;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_VALUE, m_dwValue);
        // The range check directly follows the exchange of the same control, as a failed check
        // puts the focus on the control exchanged last.
        DDV_MinMaxDWord(pDX, m_dwValue, 1, 10);
        DDX_Text(pDX, IDC_LABEL, m_strLabel);
    }
    // Ends the dialog without UpdateData, so typed values never reach the members.
    void OnOther() { EndDialog(IDC_OTHER); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountDlg, CDialog)
    ON_BN_CLICKED(IDC_OTHER, OnOther)
END_MESSAGE_MAP()

class Dialog : public SampleProgram {
protected:
    void SetUp() override
    {
        SampleProgram::SetUp();
        RegisterDialogTemplate(AfxGetInstanceHandle(), IDD_COUNT, countTemplate());
    }
};

TEST_F(Dialog, OpensWithTheMembersAndOkReadsThemBack)
{
    CCountDlg dlg;
    ScriptedUser user;
    user.expectDialog(IDD_COUNT)
        .expectText(IDC_VALUE, "3")
        .expectText(IDC_LABEL, "three")
        .setText(IDC_VALUE, "7")
        .click(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_dwValue, 7u);
    // Without a parent the main window owns the dialog.
    EXPECT_EQ(dlg.m_hWndOwner, frame()->m_hWnd);
}

TEST_F(Dialog, OkWithABadValueKeepsTheDialogOpen)
{
    CCountDlg dlg;
    ScriptedUser user;
    user.expectDialog(IDD_COUNT)
        .setText(IDC_VALUE, "11")
        .click(IDOK) // refused: the box below comes first, the dialog stays
        .run([](HWND hDlg) { EXPECT_TRUE(::IsWindowVisible(hDlg)); })
        .setText(IDC_VALUE, "10")
        .click(IDOK);
    user.expectMessageBox("Sample", "Please enter an integer between 1 and 10.", MB_ICONEXCLAMATION, IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_dwValue, 10u);
}

TEST_F(Dialog, CancelAndOtherButtonsEndWithoutReading)
{
    struct EndCase {
        int nButton;
        int nResult;
    };
    for (EndCase c : { EndCase { IDCANCEL, IDCANCEL }, EndCase { IDC_OTHER, IDC_OTHER } }) {
        CCountDlg dlg;
        ScriptedUser user;
        user.expectDialog(IDD_COUNT).setText(IDC_VALUE, "9").click(c.nButton);
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_EQ(dlg.m_dwValue, 3u);
    }
}

TEST_F(Dialog, AMissingTemplateCannotRun)
{
    // No template is registered under this number, so DoModal returns -1 without showing anything.
    CDialog dlg(4321u);
    ScriptedUser user;
    EXPECT_EQ(dlg.DoModal(), -1);
}

} // namespace
