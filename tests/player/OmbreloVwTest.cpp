// The play list form: its state at start and after New, after a refresh,
// the duration controls, and the walks of the selection.
#include "PlayerFixture.h"

#include "resource.h"

namespace {

const std::vector<int> kAllTransportButtons
    = { IDC_SELECT_ALL, IDC_PLAY_SELECTION, IDC_STOP, IDC_PLAY_FILE, IDC_NEXT, IDC_PREVIOUS };

std::string comboText(CWnd* pCombo)
{
    CString strText;
    pCombo->GetWindowText(strText);
    return std::string(strText.view());
}

class FormTest : public PlayerTest {
protected:
    // A play list of n entries, opened; every entry selected, caret on 0.
    void openEntries(int n)
    {
        std::string bytes;
        // The number in a path is also the entry's index: n = 3 gives C:\0.WAV, C:\1.WAV and
        // C:\2.WAV, so a test can tell an entry's text from its position.
        for (int i = 0; i < n; ++i)
            bytes += "C:\\" + std::to_string(i) + ".WAV\r\n";
        std::string path = writeFile("lists/form.omb", bytes);
        // A failed ASSERT in a helper returns from the helper only; the calling test runs on with
        // whatever list was there before.
        ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr);
    }

    void select(std::initializer_list<int> indices)
    {
        CWnd* pListBox = view()->GetListBox();
        // Index -1 addresses every entry, so the old selection is cleared first and the result is
        // exactly the given indices. An empty list of indices leaves nothing selected.
        pListBox->SendMessage(LB_SETSEL, FALSE, -1);
        for (int i : indices)
            pListBox->SendMessage(LB_SETSEL, TRUE, i);
    }

    void setCaret(int nIndex) { view()->GetListBox()->SendMessage(LB_SETCARETINDEX, nIndex, 0); }
};

TEST_F(FormTest, StartsEmptyWithEveryTransportButtonDisabled)
{
    startPlayer();
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(disabledTransportButtons(), kAllTransportButtons);
    EXPECT_EQ(comboText(control(IDC_DURATION)), "2");
    EXPECT_EQ(control(IDC_DURATION)->SendMessage(CB_GETCOUNT), 16);
    EXPECT_EQ(view()->IsDlgButtonChecked(IDC_PARTIAL), 1u);
    EXPECT_EQ(view()->IsDlgButtonChecked(IDC_ENTIRE_FILE), 0u);
    EXPECT_TRUE(control(IDC_DURATION)->IsWindowEnabled());
    EXPECT_TRUE(control(IDC_DURATION_LABEL)->IsWindowEnabled());
    // The members must agree with the controls: 2 is the number shown in the combo box, and 1 is
    // the zero-based position of the partial button in its radio group, where the entire-file
    // button is 0.
    EXPECT_EQ(view()->m_dwDuration, 2u);
    EXPECT_EQ(view()->m_nPlayDuration, 1);
    EXPECT_EQ(view()->m_nPlayMode, PLAY_IDLE);
}

TEST_F(FormTest, OpenedPlayListIsSelectedWithTheIdleButtons)
{
    startPlayer();
    openEntries(3);
    EXPECT_EQ(entries(), (std::vector<std::string> { "C:\\0.WAV", "C:\\1.WAV", "C:\\2.WAV" }));
    EXPECT_EQ(selected(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(caret(), 0);
    EXPECT_EQ(disabledTransportButtons(), std::vector<int> { IDC_STOP });
    EXPECT_EQ(view()->GetListBox()->SendMessage(LB_GETHORIZONTALEXTENT), 500);
}

TEST_F(FormTest, NewDisablesTheButtonsAndShowsTwoSecondsAgain)
{
    startPlayer();
    openEntries(2);
    control(IDC_DURATION)->SendMessage(CB_SETCURSEL, 9); // "10"
    clickRadio(IDC_ENTIRE_FILE);

    command(ID_FILE_NEW);

    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(std::string(document()->GetTitle()), "playlst");
    EXPECT_EQ(disabledTransportButtons(), kAllTransportButtons);
    EXPECT_EQ(comboText(control(IDC_DURATION)), "2");
    // The radio buttons show the members, which only a play reads back.
    EXPECT_EQ(view()->IsDlgButtonChecked(IDC_PARTIAL), 1u);
}

TEST_F(FormTest, RefreshSelectsEverythingAndPutsTheCaretOnTheFirstEntry)
{
    startPlayer();
    openEntries(3);
    select({ 1 });
    setCaret(2);

    document()->m_strPlayList += "C:\\3.WAV\r\n";
    document()->UpdateAllViews(nullptr);

    EXPECT_EQ(entries().size(), 4u);
    EXPECT_EQ(selected(), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(caret(), 0);
}

TEST_F(FormTest, SelectAllSelectsEveryEntry)
{
    startPlayer();
    openEntries(3);
    select({ 2 });
    setCaret(2);
    view()->SendMessage(WM_COMMAND, IDC_SELECT_ALL, MAKELPARAM(control(IDC_SELECT_ALL)->GetSafeHwnd(), BN_CLICKED));
    EXPECT_EQ(selected(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(caret(), 0);
}

TEST_F(FormTest, EntireFileDisablesTheDurationAndPartialEnablesIt)
{
    startPlayer();
    clickRadio(IDC_ENTIRE_FILE);
    EXPECT_FALSE(control(IDC_DURATION)->IsWindowEnabled());
    EXPECT_FALSE(control(IDC_DURATION_LABEL)->IsWindowEnabled());

    // The form starts out partial, with the duration enabled. Only the way back from entire file
    // shows that this button enables the controls itself.
    clickRadio(IDC_PARTIAL);
    EXPECT_TRUE(control(IDC_DURATION)->IsWindowEnabled());
    EXPECT_TRUE(control(IDC_DURATION_LABEL)->IsWindowEnabled());
}

TEST_F(FormTest, EnableControlsSwitchesBetweenTheIdleAndThePlayingSet)
{
    startPlayer();
    openEntries(1);
    view()->EnableControls(FALSE);
    EXPECT_EQ(disabledTransportButtons(),
        (std::vector<int> { IDC_SELECT_ALL, IDC_PLAY_SELECTION, IDC_PLAY_FILE, IDC_NEXT, IDC_PREVIOUS }));
    // The list and the duration settings are never touched.
    EXPECT_TRUE(view()->GetListBox()->IsWindowEnabled());
    EXPECT_TRUE(control(IDC_DURATION)->IsWindowEnabled());
    view()->EnableControls(TRUE);
    EXPECT_EQ(disabledTransportButtons(), std::vector<int> { IDC_STOP });
}

TEST_F(FormTest, ReadingTheFormTakesTheDurationAndThenTheRadioButtons)
{
    startPlayer();
    control(IDC_DURATION)->SendMessage(CB_SETCURSEL, 9); // "10"
    clickRadio(IDC_ENTIRE_FILE);
    ASSERT_TRUE(view()->UpdateData(TRUE));
    EXPECT_EQ(view()->m_dwDuration, 10u);
    EXPECT_EQ(view()->m_nPlayDuration, 0);

    // Without a selection the duration is no number: the exchange stops
    // there and the radio buttons are not read.
    control(IDC_DURATION)->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    clickRadio(IDC_PARTIAL);
    m_user.expectMessageBox("Ombrelo", "Please enter an integer.", MB_OK, IDOK);
    EXPECT_FALSE(view()->UpdateData(TRUE));
    m_user.verify();
    EXPECT_EQ(view()->m_dwDuration, 10u);
    EXPECT_EQ(view()->m_nPlayDuration, 0);
}

TEST_F(FormTest, CaretMovesToTheNeighbouringSelectedEntries)
{
    startPlayer();
    openEntries(6);
    select({ 1, 3, 4 });
    setCaret(0);

    EXPECT_TRUE(view()->MoveToNextSelected());
    EXPECT_EQ(caret(), 1);
    EXPECT_TRUE(view()->MoveToNextSelected());
    EXPECT_EQ(caret(), 3);
    EXPECT_TRUE(view()->MoveToNextSelected());
    EXPECT_EQ(caret(), 4);
    // At the last selected entry the caret stays.
    EXPECT_FALSE(view()->MoveToNextSelected());
    EXPECT_EQ(caret(), 4);

    EXPECT_TRUE(view()->MoveToPreviousSelected());
    EXPECT_EQ(caret(), 3);
    EXPECT_TRUE(view()->MoveToPreviousSelected());
    EXPECT_EQ(caret(), 1);
    EXPECT_FALSE(view()->MoveToPreviousSelected());
    EXPECT_EQ(caret(), 1);

    // From an entry that is not selected, to the nearest selected one.
    setCaret(5);
    EXPECT_FALSE(view()->MoveToNextSelected());
    EXPECT_TRUE(view()->MoveToPreviousSelected());
    EXPECT_EQ(caret(), 4);
    EXPECT_EQ(selected(), (std::vector<int> { 1, 3, 4 }));
}

TEST_F(FormTest, CaretMovesOnAnEmptyListFail)
{
    startPlayer();
    EXPECT_FALSE(view()->MoveToNextSelected());
    EXPECT_FALSE(view()->MoveToPreviousSelected());
}

TEST_F(FormTest, FirstAndLastSelected)
{
    startPlayer();
    CWnd* pListBox = view()->GetListBox();
    EXPECT_EQ(GetFirstSelected(nullptr), -1);
    EXPECT_EQ(GetLastSelected(nullptr), -1);
    EXPECT_EQ(GetFirstSelected(pListBox), -1);
    EXPECT_EQ(GetLastSelected(pListBox), -1);

    openEntries(5);
    select({ 1, 3 });
    EXPECT_EQ(GetFirstSelected(pListBox), 1);
    EXPECT_EQ(GetLastSelected(pListBox), 3);
    select({});
    EXPECT_EQ(GetLastSelected(pListBox), -1);
}

TEST_F(FormTest, EntryTextOfABadIndexIsEmpty)
{
    startPlayer();
    openEntries(2);
    CString strText = "old";
    // Index 2 is one past the end of two entries. The old text in strText shows that the call
    // clears its output instead of leaving it as it was.
    view()->GetEntryText(view()->GetListBox(), 2, strText);
    EXPECT_TRUE(strText.IsEmpty());
    view()->GetEntryText(view()->GetListBox(), 1, strText);
    EXPECT_EQ(std::string(strText.view()), "C:\\1.WAV");
}

TEST_F(FormTest, FocusGoesToTheListOnlyWhileTheMainWindowIsActive)
{
    startPlayer();
    openEntries(3);
    HWND hList = view()->GetListBox()->GetSafeHwnd();

    // Another top-level window of the program is active.
    HWND hOther
        = ::CreateWindow("STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, m_app->m_hInstance, nullptr);
    ::SetActiveWindow(hOther);
    m_run->ProcessMessages();
    ASSERT_NE(::GetActiveWindow(), frame()->GetSafeHwnd());
    setCaret(2);
    view()->SelectAllEntries();
    EXPECT_EQ(caret(), 0);
    EXPECT_NE(::GetFocus(), hList);
    view()->MoveToNextSelected();
    view()->MoveToPreviousSelected();
    EXPECT_NE(::GetFocus(), hList);

    ::DestroyWindow(hOther);
    ::SetActiveWindow(frame()->GetSafeHwnd());
    m_run->ProcessMessages();
    ASSERT_EQ(::GetActiveWindow(), frame()->GetSafeHwnd());
    view()->SelectAllEntries();
    EXPECT_EQ(::GetFocus(), hList);
}

} // namespace
