// The transport buttons and the run through the selection, driven by MCI's
// notifications as the message loop delivers them.
#include "EngineFixture.h"

#include "MciEngine.h"
#include "resource.h"

namespace {

class Transport : public EngineTest {
protected:
    // Three one-second files, a.wav b.wav c.wav, in a fully selected list.
    void startWithThreeFiles()
    {
        m_files = { writeWave("music/a.wav", 1000), writeWave("music/b.wav", 1000), writeWave("music/c.wav", 1000) };
        startWithPlayList(m_files);
    }

    RecordedPlay played(int nEntry, DWORD to = 1000) const { return { m_files[static_cast<std::size_t>(nEntry)], to }; }

    std::vector<RecordedPlay> playedEntries(const std::vector<int>& entries, DWORD to = 1000) const
    {
        std::vector<RecordedPlay> result;
        for (int nEntry : entries)
            result.push_back(played(nEntry, to));
        return result;
    }

    void expectIdle(int nCaret)
    {
        EXPECT_EQ(view()->m_nPlayMode, PLAY_IDLE);
        EXPECT_EQ(disabledTransportButtons(), std::vector<int> { IDC_STOP });
        EXPECT_EQ(caret(), nCaret);
        EXPECT_EQ(g_wElementDeviceID, 0);
        EXPECT_FALSE(g_bPlaying);
    }

    void expectPlaying()
    {
        EXPECT_EQ(disabledTransportButtons(),
            (std::vector<int> { IDC_SELECT_ALL, IDC_PLAY_SELECTION, IDC_PLAY_FILE, IDC_NEXT, IDC_PREVIOUS }));
        EXPECT_TRUE(g_bPlaying);
    }

    std::vector<std::string> m_files;
};

} // namespace

TEST_F(Transport, PlaySelectionPlaysTheSelectionInListOrder)
{
    startWithThreeFiles();
    press(IDC_PLAY_SELECTION);
    expectPlaying();
    EXPECT_EQ(view()->m_nPlayMode, PLAY_SELECTION);
    finishPlay();
    EXPECT_EQ(caret(), 1);
    expectPlaying();
    finishPlay();
    finishPlay();

    EXPECT_EQ(plays(), playedEntries({ 0, 1, 2 }));
    expectIdle(2);
    expectOneElementAtATime();
    EXPECT_EQ(commandNames(),
        (std::vector<std::string> { "MCI_OPEN", "MCI_SET", "MCI_STATUS", "MCI_PLAY", "MCI_CLOSE", "MCI_OPEN", "MCI_SET",
            "MCI_STATUS", "MCI_PLAY", "MCI_CLOSE", "MCI_OPEN", "MCI_SET", "MCI_STATUS", "MCI_PLAY", "MCI_CLOSE" }));
}

TEST_F(Transport, PlaySelectionStartsAtTheCaretAndVisitsTheSelectedEntriesAfterIt)
{
    struct Case {
        const char* name;
        std::vector<int> selection;
        int caret;
        std::vector<int> expected;
        int endCaret;
    };
    const Case cases[] = {
        { "caret on the last selected entry starts over", { 1, 3 }, 3, { 1, 3 }, 3 },
        { "caret on an entry that is not selected plays it first", { 0, 2, 3 }, 1, { 1, 2, 3 }, 3 },
        { "caret in the middle of the selection", { 0, 1, 2, 3 }, 2, { 2, 3 }, 3 },
        { "one selected entry", { 2 }, 2, { 2 }, 2 },
    };
    m_files
        = { writeWave("a.wav", 1000), writeWave("b.wav", 1000), writeWave("c.wav", 1000), writeWave("d.wav", 1000) };
    startWithPlayList(m_files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mci.clear();
        select(c.selection, c.caret);
        press(IDC_PLAY_SELECTION);
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            finishPlay();
        EXPECT_EQ(plays(), playedEntries(c.expected));
        expectIdle(c.endCaret);
    }
}

TEST_F(Transport, NextStepsThroughTheSelectionAndRepeatsTheLastEntry)
{
    startWithThreeFiles();
    for (int nEntry : { 0, 1, 2, 2 }) {
        SCOPED_TRACE(nEntry);
        m_mci.clear();
        press(IDC_NEXT);
        EXPECT_EQ(view()->m_nPlayMode, PLAY_NEXT);
        expectPlaying();
        finishPlay();
        EXPECT_EQ(plays(), (std::vector<RecordedPlay> { played(nEntry) }));
        expectIdle(nEntry < 2 ? nEntry + 1 : 2);
    }
}

TEST_F(Transport, PreviousStepsBackAndDoesNothingAtTheFirstSelectedEntry)
{
    startWithThreeFiles();
    view()->GetListBox()->SendMessage(LB_SETCARETINDEX, 2, 0);
    for (int nEntry : { 1, 0 }) {
        SCOPED_TRACE(nEntry);
        m_mci.clear();
        press(IDC_PREVIOUS);
        EXPECT_EQ(view()->m_nPlayMode, PLAY_PREVIOUS);
        expectPlaying();
        finishPlay();
        EXPECT_EQ(plays(), (std::vector<RecordedPlay> { played(nEntry) }));
        expectIdle(nEntry);
    }

    m_mci.clear();
    press(IDC_PREVIOUS);
    EXPECT_TRUE(m_mci.calls().empty());
    EXPECT_EQ(view()->m_nPlayMode, PLAY_PREVIOUS);
    EXPECT_EQ(disabledTransportButtons(), std::vector<int> { IDC_STOP });
    EXPECT_EQ(caret(), 0);

    // Next then plays the entry Previous stopped at.
    press(IDC_NEXT);
    finishPlay();
    EXPECT_EQ(plays(), (std::vector<RecordedPlay> { played(0) }));
}

TEST_F(Transport, StopEndsTheRunAndPlaySelectionResumesAtTheStoppedEntry)
{
    struct Case {
        const char* name;
        int playsBeforeStop;
        std::vector<int> resumed;
    };
    const Case cases[] = {
        { "stopped in the middle", 1, { 1, 2 } },
        { "stopped on the last entry", 2, { 0, 1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithThreeFiles();
        press(IDC_PLAY_SELECTION);
        for (int i = 0; i < c.playsBeforeStop; ++i)
            finishPlay();
        const int nStopped = caret();

        m_mci.clear();
        press(IDC_STOP);
        EXPECT_EQ(commandNames(), (std::vector<std::string> { "MCI_STOP", "MCI_CLOSE" }));
        EXPECT_EQ(m_mci.calls()[0].flags, MCI_WAIT);
        EXPECT_EQ(view()->m_nPlayMode, PLAY_STOPPED);
        EXPECT_EQ(disabledTransportButtons(), std::vector<int> { IDC_STOP });
        deliverNotifications();
        expectIdle(nStopped);

        m_mci.clear();
        press(IDC_PLAY_SELECTION);
        for (std::size_t i = 0; i < c.resumed.size(); ++i)
            finishPlay();
        EXPECT_EQ(plays(), playedEntries(c.resumed));
        expectIdle(2);
        exitPlayer();
    }
}

TEST_F(Transport, FileThatFailsInARunIsSkippedWithOkAndEndsTheRunWithCancel)
{
    struct Case {
        const char* name;
        int answer;
        std::vector<int> expected;
        int endCaret;
    };
    const Case cases[] = {
        { "OK skips it", IDOK, { 0, 2 }, 2 },
        { "Cancel ends the run", IDCANCEL, { 0 }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_files = { writeWave("a.wav", 1000), dosPath("missing.wav"), writeWave("c.wav", 1000) };
        startWithPlayList(m_files);
        press(IDC_PLAY_SELECTION);
        m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_FILE_NOT_FOUND), MB_OKCANCEL, c.answer);
        finishPlay();
        m_user.verify();
        for (std::size_t i = 1; i < c.expected.size(); ++i)
            finishPlay();
        EXPECT_EQ(plays(), playedEntries(c.expected));
        expectIdle(c.endCaret);
        exitPlayer();
    }
}

TEST_F(Transport, FirstFileThatFailsIsSkippedBeforeTheRunStarts)
{
    m_files = { dosPath("missing.wav"), writeWave("b.wav", 1000) };
    startWithPlayList(m_files);
    m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_FILE_NOT_FOUND), MB_OKCANCEL, IDOK);
    press(IDC_PLAY_SELECTION);
    expectPlaying();
    finishPlay();
    EXPECT_EQ(plays(), (std::vector<RecordedPlay> { played(1) }));
    expectIdle(1);

    // Nothing left to play after a failing last entry: the run ends at once.
    m_mci.clear();
    select({ 0 }, 0);
    m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_FILE_NOT_FOUND), MB_OKCANCEL, IDOK);
    press(IDC_PLAY_SELECTION);
    EXPECT_TRUE(plays().empty());
    expectIdle(0);
}

TEST_F(Transport, FailingNextKeepsItsModeAndTheCaret)
{
    m_files = { dosPath("missing.wav"), writeWave("b.wav", 1000) };
    startWithPlayList(m_files);
    m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_FILE_NOT_FOUND), MB_OKCANCEL, IDCANCEL);
    press(IDC_NEXT);
    EXPECT_EQ(view()->m_nPlayMode, PLAY_NEXT);
    EXPECT_EQ(disabledTransportButtons(), std::vector<int> { IDC_STOP });
    EXPECT_EQ(caret(), 0);
    EXPECT_EQ(g_wElementDeviceID, 0);
}

TEST_F(Transport, FailureAndSupersededNotificationsAskWhetherToGoOn)
{
    struct Case {
        const char* name;
        WPARAM code;
        const char* text;
        int answer;
        std::vector<int> expected;
        int endCaret;
    };
    const Case cases[] = {
        { "failure, OK", MCI_NOTIFY_FAILURE, "KSError: MCI driver reports a \"notify\" error: MCI_NOTIFY_FAILURE", IDOK,
            { 0, 1, 2 }, 2 },
        { "failure, Cancel", MCI_NOTIFY_FAILURE, "KSError: MCI driver reports a \"notify\" error: MCI_NOTIFY_FAILURE",
            IDCANCEL, { 0 }, 0 },
        { "superseded, OK", MCI_NOTIFY_SUPERSEDED,
            "KSError: Multimedia Control Interface reports the following error: \nMCI_NOTIFY_SUPERSEDED", IDOK,
            { 0, 1, 2 }, 2 },
        { "superseded, Cancel", MCI_NOTIFY_SUPERSEDED,
            "KSError: Multimedia Control Interface reports the following error: \nMCI_NOTIFY_SUPERSEDED", IDCANCEL,
            { 0 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithThreeFiles();
        press(IDC_PLAY_SELECTION);
        m_user.expectMessageBox("Ombrelo", c.text, MB_OKCANCEL, c.answer);
        finishPlay(c.code);
        m_user.verify();
        for (std::size_t i = 1; i < c.expected.size(); ++i)
            finishPlay();
        EXPECT_EQ(plays(), playedEntries(c.expected));
        expectIdle(c.endCaret);
        exitPlayer();
    }
}

TEST_F(Transport, AbortedPlayThatNobodyStoppedCountsAsFinished)
{
    startWithThreeFiles();
    press(IDC_PLAY_SELECTION);
    finishPlay(MCI_NOTIFY_ABORTED);
    EXPECT_EQ(plays(), playedEntries({ 0, 1 }));
    EXPECT_EQ(view()->m_nPlayMode, PLAY_SELECTION);
    press(IDC_STOP);
    deliverNotifications();
    expectIdle(1);
}

TEST_F(Transport, PlayFileAndDoubleClickPlayTheCaretEntryWhole)
{
    m_files = { writeWave("a.wav", 12000), writeWave("b.wav", 12000) };
    startWithPlayList(m_files);
    // "Partial" with "10" seconds.
    ::SendDlgItemMessage(view()->GetSafeHwnd(), IDC_DURATION, CB_SETCURSEL, 9, 0);

    press(IDC_PLAY_SELECTION);
    finishPlay();
    finishPlay();
    EXPECT_EQ(plays(), playedEntries({ 0, 1 }, 10000));

    m_mci.clear();
    press(IDC_PLAY_FILE);
    EXPECT_EQ(view()->m_nPlayMode, PLAY_IDLE) << "Play File leaves the mode alone";
    expectPlaying();
    finishPlay();
    EXPECT_EQ(plays(), (std::vector<RecordedPlay> { played(1, 12000) }));

    m_mci.clear();
    view()->GetListBox()->SendMessage(LB_SETCARETINDEX, 0, 0);
    doubleClickList();
    expectPlaying();
    finishPlay();
    EXPECT_EQ(plays(), (std::vector<RecordedPlay> { played(0, 12000) }));
    expectIdle(1);
}

TEST_F(Transport, DurationSettingCapsEveryPlayOfARunAndNextAndPrevious)
{
    struct Case {
        const char* name;
        int radio;
        int comboItem;
        DWORD expectedTo;
    };
    const Case cases[] = {
        { "Partial 10", IDC_PARTIAL, 9, 10000 },
        { "Partial 1", IDC_PARTIAL, 0, 1000 },
        { "Partial 60 on a shorter file", IDC_PARTIAL, 15, 12000 },
        { "Entire File", IDC_ENTIRE_FILE, 1, 12000 },
    };
    m_files = { writeWave("a.wav", 12000), writeWave("b.wav", 12000) };
    startWithPlayList(m_files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickRadio(c.radio);
        ::SendDlgItemMessage(view()->GetSafeHwnd(), IDC_DURATION, CB_SETCURSEL, static_cast<WPARAM>(c.comboItem), 0);
        view()->GetListBox()->SendMessage(LB_SETCARETINDEX, 0, 0);
        m_mci.clear();
        press(IDC_PLAY_SELECTION);
        finishPlay();
        finishPlay();
        press(IDC_PREVIOUS);
        finishPlay();
        press(IDC_NEXT);
        finishPlay();
        // Next plays the entry Previous stepped back to.
        EXPECT_EQ(plays(), playedEntries({ 0, 1, 0, 0 }, c.expectedTo));
    }
}

TEST_F(Transport, DoubleClickWhilePlayingDoesNothing)
{
    startWithThreeFiles();
    press(IDC_NEXT);
    const std::size_t nCommands = m_mci.calls().size();
    view()->GetListBox()->SendMessage(LB_SETCARETINDEX, 2, 0);
    doubleClickList();
    EXPECT_EQ(m_mci.calls().size(), nCommands);
    expectPlaying();
    finishPlay();
    EXPECT_EQ(plays(), (std::vector<RecordedPlay> { played(0) }));
}

TEST_F(Transport, EmptyPlayListIsReportedByTheButtonsThatCheckIt)
{
    startPlayer();
    const int buttons[] = { IDC_PLAY_SELECTION, IDC_NEXT, IDC_PREVIOUS };
    for (int nID : buttons) {
        SCOPED_TRACE(nID);
        m_mci.clear();
        m_user.expectMessageBox("Ombrelo", "KSError: Play list is not open, or is empty.", MB_OK, IDOK);
        // The buttons are disabled for an empty list; the handlers check all the same.
        view()->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), MAKELPARAM(control(nID)->GetSafeHwnd(), BN_CLICKED));
        m_user.verify();
        EXPECT_TRUE(m_mci.calls().empty());
        EXPECT_EQ(view()->m_nPlayMode, PLAY_IDLE);
    }
}

TEST_F(Transport, RefreshDuringAPlayStopsItBeforeAnythingElsePlays)
{
    startWithThreeFiles();
    press(IDC_PLAY_SELECTION);
    finishPlay();

    // A search appends a file while b.wav plays.
    const std::string extra = writeWave("music/d.wav", 1000);
    m_mci.clear();
    refresh(std::string(document()->m_strPlayList) + extra + "\r\n");
    EXPECT_EQ(commandNames(), (std::vector<std::string> { "MCI_STOP", "MCI_CLOSE" }));
    deliverNotifications();
    expectIdle(0);

    m_files.push_back(extra);
    m_mci.clear();
    press(IDC_PLAY_SELECTION);
    for (int i = 0; i < 4; ++i)
        finishPlay();
    EXPECT_EQ(plays(), playedEntries({ 0, 1, 2, 3 }));
    expectOneElementAtATime();
}

TEST_F(Transport, RefreshToAnEmptyPlayListDuringAPlayLeavesEveryButtonDisabled)
{
    startWithThreeFiles();
    press(IDC_NEXT);
    command(ID_FILE_NEW);
    deliverNotifications();
    EXPECT_EQ(view()->m_nPlayMode, PLAY_IDLE);
    EXPECT_EQ(disabledTransportButtons(),
        (std::vector<int> { IDC_SELECT_ALL, IDC_PLAY_SELECTION, IDC_STOP, IDC_PLAY_FILE, IDC_NEXT, IDC_PREVIOUS }));
    EXPECT_EQ(g_wElementDeviceID, 0);
    EXPECT_FALSE(g_bPlaying);
}

TEST_F(Transport, ClosingThePlayerDuringAPlayStopsAndClosesEverything)
{
    startWithThreeFiles();
    press(IDC_PLAY_SELECTION);
    const UINT element = g_wElementDeviceID;
    const UINT device = g_wTypeDeviceID;
    m_mci.clear();
    exitPlayer();

    EXPECT_EQ(commandNames(), (std::vector<std::string> { "MCI_STOP", "MCI_CLOSE", "MCI_CLOSE" }));
    ASSERT_EQ(m_mci.calls().size(), 3u);
    EXPECT_EQ(m_mci.calls()[1].device, element);
    EXPECT_EQ(m_mci.calls()[2].device, device);
    EXPECT_EQ(g_wElementDeviceID, 0);
    EXPECT_EQ(g_wTypeDeviceID, 0);
    EXPECT_FALSE(g_bPlaying);
}
