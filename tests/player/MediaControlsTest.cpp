// What the desktop's media controls see of the player, and the buttons they
// press as a click does: a disabled button refuses, and so does the form
// while a dialog holds the main window.
#include "EngineFixture.h"

#include "MciEngine.h"
#include "MediaControls.h"
#include "resource.h"

#include <cstdlib>

namespace {

class MediaControls : public EngineTest {
protected:
    void startWithTwoFiles()
    {
        startWithPlayList({ writeWave("music/a.wav", 1000), writeWave("music/b b.wav", 1500) });
    }

    void pressFromDesktop(mpris::Button button) { m_controls.press(button); }

    static std::string linuxPath(const std::string& relative)
    {
        return std::string(std::getenv("HOME")) + "/" + relative;
    }

    CMediaControls m_controls;
};

} // namespace

TEST_F(MediaControls, SeeTheButtonsOfAnEmptyPlayList)
{
    startPlayer();
    EXPECT_EQ(m_controls.state(), mpris::PlayerState {});
}

TEST_F(MediaControls, SeeTheIdleButtonsAndThePlayingFile)
{
    startWithTwoFiles();
    mpris::PlayerState idle;
    idle.canPlaySelection = idle.canNext = idle.canPrevious = true;
    EXPECT_EQ(m_controls.state(), idle);

    pressFromDesktop(mpris::Button::PlaySelection);
    mpris::PlayerState playing;
    playing.playing = true;
    playing.file = linuxPath("music/a.wav");
    playing.lengthMs = 1000;
    playing.canStop = true;
    EXPECT_EQ(m_controls.state(), playing);

    // The run goes on with the next file: the desktop sees it, with its length.
    finishPlay();
    playing.file = linuxPath("music/b b.wav");
    playing.lengthMs = 1500;
    EXPECT_EQ(m_controls.state(), playing);

    finishPlay();
    EXPECT_EQ(m_controls.state(), idle);
}

TEST_F(MediaControls, PressEachTransportButton)
{
    startWithTwoFiles();
    pressFromDesktop(mpris::Button::Next);
    EXPECT_EQ(view()->m_nPlayMode, PLAY_NEXT);
    EXPECT_EQ(plays().size(), 1u);

    pressFromDesktop(mpris::Button::Stop);
    deliverNotifications();
    EXPECT_FALSE(g_bPlaying);
    EXPECT_EQ(view()->m_nPlayMode, PLAY_IDLE);

    select({ 0, 1 }, 1);
    pressFromDesktop(mpris::Button::Previous);
    EXPECT_EQ(view()->m_nPlayMode, PLAY_PREVIOUS);
    EXPECT_EQ(caret(), 0);
    EXPECT_EQ(plays().size(), 2u);
    finishPlay();
}

TEST_F(MediaControls, ADisabledButtonRefusesThePress)
{
    startWithTwoFiles();
    pressFromDesktop(mpris::Button::Stop);
    EXPECT_EQ(view()->m_nPlayMode, PLAY_IDLE);
    EXPECT_TRUE(commandNames().empty());

    pressFromDesktop(mpris::Button::Next);
    for (mpris::Button button : { mpris::Button::PlaySelection, mpris::Button::Next, mpris::Button::Previous })
        pressFromDesktop(button);
    EXPECT_EQ(plays().size(), 1u);
    EXPECT_EQ(view()->m_nPlayMode, PLAY_NEXT);
    finishPlay();
}

TEST_F(MediaControls, WhileADialogHoldsTheMainWindowNothingCanBePressed)
{
    startWithTwoFiles();
    frame()->EnableWindow(FALSE); // as a modal dialog or message box does
    EXPECT_EQ(m_controls.state(), mpris::PlayerState {});
    pressFromDesktop(mpris::Button::Next);
    m_controls.quit();
    EXPECT_TRUE(commandNames().empty());
    EXPECT_NE(AfxGetMainWnd(), nullptr);
    frame()->EnableWindow(TRUE);
}

TEST_F(MediaControls, ThePositionIsThatOfThePlayingFile)
{
    startWithTwoFiles();
    EXPECT_EQ(m_controls.positionMs(), 0);
    pressFromDesktop(mpris::Button::Next);
    m_clock.advance(400);
    EXPECT_NEAR(static_cast<double>(m_controls.positionMs()), 400.0, 50.0);
    finishPlay();
    EXPECT_EQ(m_controls.positionMs(), 0);
}
