// The status bar's time pane: the length of the file opened last, as
// minutes and seconds, refreshed in idle time.
#include "EngineFixture.h"

#include "MciEngine.h"
#include "resource.h"

namespace {

using TimePane = EngineTest;

CString paneAfterIdle(CMainFrame* pFrame)
{
    pFrame->OnIdleUpdateCmdUI();
    return pFrame->m_wndStatusBar.GetPaneText(1);
}

} // namespace

TEST_F(TimePane, ShowsTheLengthAsMinutesAndTwoDigitSeconds)
{
    struct Case {
        LONG length;
        const char* text;
    };
    const Case cases[] = {
        { -5000, "0:00" },
        { 0, "0:00" },
        { 1, "0:01" },
        { 999, "0:01" },
        { 1000, "0:01" },
        { 1999, "0:01" },
        { 59999, "0:59" },
        { 60000, "1:00" },
        { 61999, "1:01" },
        { 3600000, "60:00" },
        { 6000000, "100:00" },
    };
    startPlayer();
    for (const Case& c : cases) {
        g_lFileLength = c.length;
        EXPECT_EQ(paneAfterIdle(frame()), c.text) << c.length << " ms";
        EXPECT_TRUE(frame()->m_wndStatusBar.IsPaneEnabled(1));
    }
}

TEST_F(TimePane, KeepsTheLengthOfTheFilePlayedLastUntilTheNextOpens)
{
    startWithPlayList({ writeWave("a.wav", 61500), writeWave("b.wav", 2500), dosPath("missing.wav") });
    EXPECT_EQ(paneAfterIdle(frame()), "0:00");

    press(IDC_PLAY_FILE);
    EXPECT_EQ(paneAfterIdle(frame()), "1:01");
    finishPlay();
    EXPECT_EQ(g_wElementDeviceID, 0);
    EXPECT_EQ(paneAfterIdle(frame()), "1:01") << "closing the file keeps its length";

    press(IDC_PLAY_FILE);
    EXPECT_EQ(paneAfterIdle(frame()), "0:02");
    finishPlay();

    // A file that cannot be opened changes nothing.
    m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_FILE_NOT_FOUND), MB_OKCANCEL, IDOK);
    press(IDC_PLAY_FILE);
    EXPECT_EQ(paneAfterIdle(frame()), "0:02");
}
