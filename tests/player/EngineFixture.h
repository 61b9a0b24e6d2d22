// The real player with MCI under the test's control: every command is
// recorded, the sound goes to a silent output whose clock the test
// advances, and MCI's notifications are held until the test delivers them
// to their window, as the message loop would.
#pragma once

#include "../player/PlayerFixture.h"

#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <string>
#include <vector>

// One play command as MCI received it.
struct RecordedPlay {
    std::string element; // the file of the element played
    DWORD to = 0;
    bool operator==(const RecordedPlay&) const = default;
};

class EngineTest : public PlayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A mono wave file of this many milliseconds at a constant level below
    // the home; its DOS path.
    std::string writeWave(const std::string& relative, DWORD milliseconds, float level = 0.25f, int rate = 8000);
    // Starts the player and shows a play list of these files (fully
    // selected, caret on the first entry); the recorder starts empty.
    void startWithPlayList(const std::vector<std::string>& paths);
    // Replaces the document's text and refreshes the view, as Open or a
    // search does.
    void refresh(const std::string& text);

    // Presses a transport button as a person would: it must be enabled.
    void press(int nID);
    void doubleClickList();
    // Selects exactly these entries (clearing the rest), then puts the
    // caret on nCaret.
    void select(const std::vector<int>& entries, int nCaret);

    // Lets the running play reach its end and delivers its notification;
    // with a code, that code reaches the window in place of the real one.
    void finishPlay(WPARAM code = 0);
    // Delivers every notification MCI has posted so far.
    void deliverNotifications();

    std::vector<RecordedPlay> plays() const;
    // Commands of these messages, in order, as "MCI_OPEN", "MCI_PLAY"...
    std::vector<std::string> commandNames() const;
    // No element opened while another was still open.
    void expectOneElementAtATime() const;

    std::string mciText(DWORD dwError) const;
    std::string mciErrorBox(DWORD dwError) const;

    // The clock exists before the player opens its device.
    platform::mci::testing::ManualClock m_clock;
    platform::mci::testing::NotificationCatcher m_notifications;
    platform::mci::testing::MciRecorder m_mci;
};
