#include "ProgramFixture.h"

#include "afx/CException.h"
#include "user/testing/ScriptedUser.h"

using platform::user::testing::ScriptedUser;

namespace {

class DataExchange : public SampleProgram {
protected:
    HWND control(int nID) const { return ::GetDlgItem(view()->m_hWnd, nID); }
    void type(int nID, const char* text) const { ::SetWindowText(control(nID), text); }
    void setCheck(int nID, bool checked) const { ::SendMessage(control(nID), BM_SETCHECK, checked ? 1 : 0, 0); }
    bool checked(int nID) const { return ::SendMessage(control(nID), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void apply() const
    {
        ::SendMessage(view()->m_hWnd, WM_COMMAND, IDC_APPLY, MAKELPARAM(control(IDC_APPLY), BN_CLICKED));
    }
};

TEST_F(DataExchange, TheFormShowsTheMembersAfterTheInitialUpdate)
{
    EXPECT_EQ(windowText(control(IDC_COUNT)), "5");
    EXPECT_FALSE(checked(IDC_MODE_A));
    EXPECT_TRUE(checked(IDC_MODE_B));
    EXPECT_FALSE(checked(IDC_LOUD));
    EXPECT_EQ(windowText(control(IDC_NAME)), "");
}

TEST_F(DataExchange, ReadingTheFormFillsEveryMember)
{
    type(IDC_COUNT, "42");
    setCheck(IDC_MODE_B, false);
    setCheck(IDC_MODE_A, true);
    setCheck(IDC_LOUD, true);
    type(IDC_NAME, "Ann & Bob");
    apply();
    EXPECT_EQ(sampleLog(), std::vector<std::string> { "apply ok" });
    EXPECT_EQ(view()->m_dwCount, 42u);
    EXPECT_EQ(view()->m_nMode, 0);
    EXPECT_EQ(view()->m_bLoud, TRUE);
    EXPECT_EQ(view()->m_strName, "Ann & Bob");
}

TEST_F(DataExchange, TextThatIsNoNumberFailsAndStopsTheExchange)
{
    type(IDC_COUNT, "4x2");
    setCheck(IDC_MODE_B, false);
    setCheck(IDC_MODE_A, true);
    {
        ScriptedUser user;
        user.expectMessageBox("Sample", "Please enter an integer.", MB_OK, IDOK);
        apply();
    }
    EXPECT_EQ(sampleLog(), std::vector<std::string> { "apply failed" });
    EXPECT_EQ(view()->m_dwCount, 5u); // unchanged
    EXPECT_EQ(view()->m_nMode, 1);    // the radio group after it was not read
    EXPECT_EQ(::GetFocus(), control(IDC_COUNT));
}

TEST_F(DataExchange, ANumberOutOfRangeIsStoredThenReported)
{
    type(IDC_COUNT, "500");
    setCheck(IDC_LOUD, true);
    {
        ScriptedUser user;
        user.expectMessageBox("Sample", "Please enter an integer between 1 and 100.", MB_ICONEXCLAMATION, IDOK);
        apply();
    }
    EXPECT_EQ(sampleLog(), std::vector<std::string> { "apply failed" });
    EXPECT_EQ(view()->m_dwCount, 500u);
    EXPECT_EQ(view()->m_bLoud, FALSE);
    EXPECT_EQ(::GetFocus(), control(IDC_COUNT));
}

TEST_F(DataExchange, RadioGroupWithNothingCheckedReadsMinusOne)
{
    setCheck(IDC_MODE_A, false);
    setCheck(IDC_MODE_B, false);
    // TRUE reads from the controls into the variables, FALSE writes the variables to the controls.
    CDataExchange dx(view(), TRUE);
    // Neither a valid index of the group nor -1, so the result must come from the call.
    int nMode = 7;
    DDX_Radio(&dx, IDC_MODE_A, nMode);
    EXPECT_EQ(nMode, -1);

    // Loading checks exactly the button of the index.
    CDataExchange load(view(), FALSE);
    nMode = 0;
    DDX_Radio(&load, IDC_MODE_A, nMode);
    EXPECT_TRUE(checked(IDC_MODE_A));
    EXPECT_FALSE(checked(IDC_MODE_B));
}

struct NumberCase {
    const char* text;
    bool valid;
    DWORD value;
};

// Found by googletest through the type's namespace; failures then show the text instead of the raw
// bytes.
void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class DwordText : public DataExchange, public testing::WithParamInterface<NumberCase> {};

TEST_P(DwordText, ParsesUnsignedDecimalsOnly)
{
    const NumberCase& c = GetParam();
    type(IDC_COUNT, c.text);
    CDataExchange dx(view(), TRUE);
    // No case has 99 as its value, so finding it afterwards proves that a refused text leaves the
    // variable alone.
    DWORD value = 99;
    bool failed = false;
    ScriptedUser user;
    if (!c.valid)
        user.expectMessageBox("Sample", "Please enter an integer.", MB_OK, IDOK);
    try {
        DDX_Text(&dx, IDC_COUNT, value);
    } catch (CUserException* e) {
        failed = true;
        // The exception is caught by pointer, so the handler has to release it.
        e->Delete();
    }
    EXPECT_EQ(failed, !c.valid) << '"' << c.text << '"';
    EXPECT_EQ(value, c.valid ? c.value : 99u) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, DwordText,
    testing::Values(NumberCase { "0", true, 0 }, NumberCase { " 12 ", true, 12 },
        NumberCase { "4294967295", true, 4294967295u }, NumberCase { "4294967296", false, 0 },
        NumberCase { "-1", false, 0 }, NumberCase { "+3", false, 0 }, NumberCase { "", false, 0 },
        NumberCase { "12abc", false, 0 }, NumberCase { "1 2", false, 0 }));

TEST_F(DataExchange, LoadingWritesDecimalText)
{
    // Above the signed 32-bit range: formatted as signed it would read -294967296.
    view()->m_dwCount = 4000000000u;
    view()->UpdateData(FALSE);
    EXPECT_EQ(windowText(control(IDC_COUNT)), "4000000000");
}

} // namespace
