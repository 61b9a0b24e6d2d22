// MM_MCINOTIFY reaching a real window through its message queue.
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"
#include "user/window.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <string>

namespace {

// Opens a one-second wave file as an MCI device beside a real window and checks which MM_MCINOTIFY
// message, if any, lands in the window's queue. The fixture creates the window and then the
// device; each test starts a play that names the window, advances the fixture's clock and peeks at
// the queue. The tests step to an exact millisecond without sleeping.
constexpr HINSTANCE kInstance = 1;

LRESULT plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// 8000 frames at 8000 Hz last 1000 ms, which is the end position the plays below ask for.
std::string writeSecondOfSound()
{
    const std::string path = std::string(std::getenv("HOME")) + "/window-second.wav";
    SF_INFO info { 0, 8000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0 };
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<short> samples(8000, 1000);
    sf_writef_short(file, samples.data(), 8000);
    sf_close(file);
    return path;
}

class NotifyWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc;
        wc.lpfnWndProc = plainProc;
        wc.hInstance = kInstance;
        wc.lpszClassName = "MciNotifyTarget";
        RegisterClass(&wc);
        window
            = CreateWindow("MciNotifyTarget", "Target", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, kInstance, nullptr);
        ASSERT_NE(window, 0);
        MCI_OPEN_PARMS open {};
        const std::string path = writeSecondOfSound();
        open.lpstrElementName = path.c_str();
        ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)), 0u);
        device = open.wDeviceID;
    }

    void TearDown() override
    {
        mciSendCommand(device, MCI_CLOSE, 0, 0);
        // One test destroys the window itself, so it may be gone by now.
        if (IsWindow(window))
            DestroyWindow(window);
    }

    bool takeNotification(MSG& msg)
    {
        return PeekMessage(&msg, window, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE) != FALSE;
    }

    platform::mci::testing::ManualClock clock;
    HWND window = 0;
    UINT device = 0;
};

} // namespace

TEST_F(NotifyWindow, SuccessfulPlayPostsToTheWindowInTheCallback)
{
    // The window is in the low word only; 0x7777 in the high word must not keep the message from
    // arriving.
    MCI_PLAY_PARMS play { MAKELONG(window, 0x7777), 0, 1000 };
    ASSERT_EQ(mciSendCommand(device, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)), 0u);
    MSG msg;
    clock.advance(999);
    EXPECT_FALSE(takeNotification(msg));
    clock.advance(1);
    ASSERT_TRUE(takeNotification(msg));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(device));
    EXPECT_FALSE(takeNotification(msg));
}

TEST_F(NotifyWindow, StopWithWaitHasTheAbortedNotificationQueued)
{
    MCI_PLAY_PARMS play { window, 0, 1000 };
    ASSERT_EQ(mciSendCommand(device, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)), 0u);
    clock.advance(300);
    MCI_GENERIC_PARMS stop { 0 };
    // The clock stands still from here on, so the message must be queued before the call returns.
    ASSERT_EQ(mciSendCommand(device, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&stop)), 0u);
    MSG msg;
    ASSERT_TRUE(takeNotification(msg));
    EXPECT_EQ(msg.wParam, MCI_NOTIFY_ABORTED);
}

TEST_F(NotifyWindow, WindowDestroyedDuringThePlayReceivesNothing)
{
    MCI_PLAY_PARMS play { window, 0, 1000 };
    ASSERT_EQ(mciSendCommand(device, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)), 0u);
    DestroyWindow(window);
    clock.advance(1000);
    MSG msg;
    // Handle 0 takes messages for any window of this thread, since the destroyed one can no longer
    // be named.
    EXPECT_FALSE(PeekMessage(&msg, 0, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE));
}
