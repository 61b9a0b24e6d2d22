// The playback engine against MCI: what it sends, what it keeps, and what
// it shows when MCI fails.
#include "EngineFixture.h"

#include "MciEngine.h"
#include "resource.h"

#include "kernel/globalmem.h"

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

namespace fs = std::filesystem;
using MciEngine = EngineTest;

constexpr UINT kOkCancel = MB_OKCANCEL;

} // namespace

TEST_F(MciEngine, WaveAudioDeviceOpensOnceAndAgainAfterItWasClosed)
{
    startPlayer();
    refresh("C:\\a.wav\r\n");
    refresh("C:\\b.wav\r\n");

    ASSERT_EQ(m_mci.calls().size(), 1u) << "one open for the initial update and two refreshes";
    const auto open = m_mci.calls()[0];
    EXPECT_EQ(open.message, MCI_OPEN);
    EXPECT_EQ(open.device, 0);
    EXPECT_EQ(open.flags, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID);
    EXPECT_EQ(open.typeId, MCI_DEVTYPE_WAVEFORM_AUDIO);
    EXPECT_NE(g_wTypeDeviceID, 0);
    EXPECT_EQ(g_wTypeDeviceID, open.openedId);

    m_mci.clear();
    EXPECT_TRUE(MciCloseDeviceType());
    EXPECT_EQ(g_wTypeDeviceID, 0);
    EXPECT_TRUE(MciCloseDeviceType()) << "closing what is closed";
    EXPECT_NE(MciOpenWaveAudio(), 0);
    EXPECT_EQ(commandNames(), (std::vector<std::string> { "MCI_CLOSE", "MCI_OPEN" }));
    EXPECT_EQ(m_mci.calls()[0].device, open.openedId);
}

TEST_F(MciEngine, FailedDeviceOpenIsShownAndTriedAgainAtTheNextRefresh)
{
    m_mci.failNext(MCI_OPEN, MCIERR_HARDWARE);
    m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_HARDWARE), kOkCancel, IDOK);
    startPlayer();
    EXPECT_EQ(g_wTypeDeviceID, 0);

    refresh("");
    EXPECT_NE(g_wTypeDeviceID, 0);
    EXPECT_EQ(commandNames(), (std::vector<std::string> { "MCI_OPEN", "MCI_OPEN" }));
}

TEST_F(MciEngine, PlayRunsFromTheStartToTheLesserOfLengthAndCap)
{
    struct Case {
        const char* name;
        DWORD fileMs;
        LONG capSeconds;
        DWORD expectedTo;
    };
    const Case cases[] = {
        { "longer than the cap", 90000, 10, 10000 },
        { "whole file", 90000, 36000, 90000 },
        { "as long as the cap", 10000, 10, 10000 },
        { "shorter than the cap", 1500, 2, 1500 },
    };
    startPlayer();
    const HWND hWnd = view()->GetSafeHwnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeWave("sounds/file.wav", c.fileMs);
        m_mci.clear();
        MciSetPlayLimit(c.capSeconds);
        int nResult = -1;
        ASSERT_TRUE(MciPlayFile(hWnd, path.c_str(), &nResult));
        EXPECT_EQ(nResult, -1) << "the result is written only on failure";
        EXPECT_TRUE(g_bPlaying);
        EXPECT_EQ(MciGetFileLength(), static_cast<LONG>(c.fileMs));

        const auto& calls = m_mci.calls();
        ASSERT_EQ(commandNames(), (std::vector<std::string> { "MCI_OPEN", "MCI_SET", "MCI_STATUS", "MCI_PLAY" }));
        EXPECT_EQ(calls[0].device, g_wTypeDeviceID);
        EXPECT_EQ(calls[0].flags, MCI_OPEN_ELEMENT);
        EXPECT_EQ(calls[0].element, path);
        const UINT element = calls[0].openedId;
        EXPECT_EQ(g_wElementDeviceID, element);
        EXPECT_EQ(calls[1].device, element);
        EXPECT_EQ(calls[1].flags, MCI_SET_TIME_FORMAT);
        EXPECT_EQ(calls[1].timeFormat, MCI_FORMAT_MILLISECONDS);
        EXPECT_EQ(calls[2].flags, MCI_STATUS_ITEM);
        EXPECT_EQ(calls[2].item, MCI_STATUS_LENGTH);
        EXPECT_EQ(calls[3].device, element);
        EXPECT_EQ(calls[3].flags, MCI_NOTIFY | MCI_FROM | MCI_TO);
        EXPECT_EQ(LOWORD(calls[3].callback), hWnd);
        EXPECT_EQ(calls[3].from, 0u);
        EXPECT_EQ(calls[3].to, c.expectedTo);

        EXPECT_TRUE(MciStop());
        EXPECT_TRUE(MciCloseElement());
        m_notifications.take();
    }
}

TEST_F(MciEngine, CapHoldsForMediaOfTwoToTheThirtyFirstMillisecondsOrMore)
{
    // One tick short of 2^28 at 16.8 s a quarter note: about 540 days,
    // whose length in milliseconds MCI holds at 4294967295.
    const std::vector<std::uint8_t> song = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0,
        0, 0, 14, 0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, // tempo: 16777215 us a quarter
        0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00 };         // End of Track
    const fs::path file = fs::path(std::getenv("HOME")) / "long.mid";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
    startPlayer();
    m_mci.clear();
    MciSetPlayLimit(2);
    ASSERT_TRUE(MciPlayFile(view()->GetSafeHwnd(), dosPath("long.mid").c_str(), nullptr));
    ASSERT_EQ(m_mci.calls().size(), 4u);
    EXPECT_EQ(m_mci.calls()[2].returned, 4294967295u);
    EXPECT_EQ(m_mci.calls()[3].to, 2000u);
    EXPECT_TRUE(MciStop());
    EXPECT_TRUE(MciCloseElement());
    m_notifications.take();
}

TEST_F(MciEngine, FileThatCannotBeOpenedIsShownAndLeavesNothingOpen)
{
    startPlayer();
    m_mci.clear();
    m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_FILE_NOT_FOUND), kOkCancel, IDCANCEL);
    int nResult = 0;
    EXPECT_FALSE(MciPlayFile(view()->GetSafeHwnd(), dosPath("missing.wav").c_str(), &nResult));
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(g_wElementDeviceID, 0);
    EXPECT_FALSE(g_bPlaying);
    EXPECT_EQ(commandNames(), (std::vector<std::string> { "MCI_OPEN" }));
}

TEST_F(MciEngine, FailedPlayCommandLeavesTheElementForTheCallerToClose)
{
    startPlayer();
    const std::string path = writeWave("a.wav", 1000);
    m_mci.clear();
    m_mci.failNext(MCI_PLAY, MCIERR_HARDWARE);
    m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_HARDWARE), kOkCancel, IDOK);
    int nResult = 0;
    EXPECT_FALSE(MciPlayFile(view()->GetSafeHwnd(), path.c_str(), &nResult));
    EXPECT_EQ(nResult, IDOK);
    EXPECT_FALSE(g_bPlaying);
    const UINT element = g_wElementDeviceID;
    EXPECT_NE(element, 0);

    m_mci.clear();
    EXPECT_TRUE(MciCloseElement());
    ASSERT_EQ(commandNames(), (std::vector<std::string> { "MCI_CLOSE" }));
    EXPECT_EQ(m_mci.calls()[0].device, element);
}

TEST_F(MciEngine, FailedSetOrStatusIsShownAndThePlayGoesOn)
{
    struct Case {
        const char* name;
        UINT failing;
        LONG expectedLength;
    };
    const Case cases[] = {
        { "time format", MCI_SET, 1500 },
        { "length query", MCI_STATUS, 0 },
    };
    startPlayer();
    const std::string path = writeWave("a.wav", 1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mci.clear();
        m_mci.failNext(c.failing, MCIERR_UNSUPPORTED_FUNCTION);
        m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_UNSUPPORTED_FUNCTION), kOkCancel, IDCANCEL);
        MciSetPlayLimit(2);
        int nResult = 0;
        EXPECT_TRUE(MciPlayFile(view()->GetSafeHwnd(), path.c_str(), &nResult));
        EXPECT_EQ(MciGetFileLength(), c.expectedLength);
        ASSERT_EQ(plays().size(), 1u);
        EXPECT_EQ(plays()[0].to, static_cast<DWORD>(c.expectedLength));
        m_user.verify();
        MciStop();
        MciCloseElement();
        m_notifications.take();
    }
}

TEST_F(MciEngine, StopAndCloseSendNothingWhenNothingPlays)
{
    startPlayer();
    m_mci.clear();
    EXPECT_TRUE(MciStop());
    EXPECT_TRUE(MciCloseElement());
    EXPECT_TRUE(m_mci.calls().empty());
}

TEST_F(MciEngine, StopWaitsForTheDeviceAndClearsThePlayingFlag)
{
    startPlayer();
    const std::string path = writeWave("a.wav", 1000);
    MciSetPlayLimit(2);
    int nResult = 0;
    ASSERT_TRUE(MciPlayFile(view()->GetSafeHwnd(), path.c_str(), &nResult));
    const UINT element = g_wElementDeviceID;
    m_mci.clear();

    EXPECT_TRUE(MciStop());
    EXPECT_FALSE(g_bPlaying);
    ASSERT_EQ(commandNames(), (std::vector<std::string> { "MCI_STOP" }));
    EXPECT_EQ(m_mci.calls()[0].device, element);
    EXPECT_EQ(m_mci.calls()[0].flags, MCI_WAIT);
    const auto notifications = m_notifications.take();
    ASSERT_EQ(notifications.size(), 1u) << "the aborted play is already reported when the stop returns";
    EXPECT_EQ(notifications[0].code, MCI_NOTIFY_ABORTED);
    EXPECT_TRUE(MciCloseElement());
}

TEST_F(MciEngine, FailedClosesAreShown)
{
    startPlayer();
    const std::string path = writeWave("a.wav", 1000);
    int nResult = 0;
    ASSERT_TRUE(MciPlayFile(view()->GetSafeHwnd(), path.c_str(), &nResult));
    MciStop();
    m_notifications.take();

    // A failed close of the element forgets it all the same...
    m_mci.failNext(MCI_CLOSE, MCIERR_HARDWARE);
    m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_HARDWARE), kOkCancel, IDOK);
    EXPECT_FALSE(MciCloseElement());
    EXPECT_EQ(g_wElementDeviceID, 0);

    // ...while the device opened by type stays known until it closes.
    const UINT device = g_wTypeDeviceID;
    m_mci.failNext(MCI_CLOSE, MCIERR_HARDWARE);
    m_user.expectMessageBox("Ombrelo", mciErrorBox(MCIERR_HARDWARE), kOkCancel, IDOK);
    EXPECT_FALSE(MciCloseDeviceType());
    EXPECT_EQ(g_wTypeDeviceID, device);
    EXPECT_TRUE(MciCloseDeviceType());
    EXPECT_EQ(g_wTypeDeviceID, 0);
}

TEST_F(MciEngine, ErrorWithoutTextAndMissingMemoryHaveTheirOwnMessages)
{
    startPlayer();
    char szText[256];
    const DWORD dwUnknown = MCIERR_BASE + 250;
    ASSERT_FALSE(mciGetErrorString(dwUnknown, szText, sizeof szText));
    m_user.expectMessageBox(
        "Ombrelo", "KSError: An Error occurred, and error text could not be retrieved.", kOkCancel, IDCANCEL);
    EXPECT_EQ(MciShowError(dwUnknown), IDCANCEL);

    m_user.expectMessageBox("Ombrelo", "KSError: Internal prgram error.", kOkCancel, IDOK);
    platform::kernel::setGlobalMemoryFault(platform::kernel::GlobalMemoryFault::allocation);
    EXPECT_EQ(MciShowError(MCIERR_HARDWARE), IDOK);
    m_user.expectMessageBox("Ombrelo", "KSError: Internal prgram error.", kOkCancel, IDCANCEL);
    platform::kernel::setGlobalMemoryFault(platform::kernel::GlobalMemoryFault::locking);
    EXPECT_EQ(MciShowError(MCIERR_HARDWARE), IDCANCEL);
    platform::kernel::setGlobalMemoryFault(platform::kernel::GlobalMemoryFault::none);
}

TEST_F(MciEngine, PlayLimitIsTheSecondsInMilliseconds)
{
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    struct Case {
        LONG seconds;
        LONG expected;
    };
    const Case cases[] = {
        { 1, 1000 },
        { 60, 60000 },
        { 36000, 36000000 },
        { 2147483, 2147483000 },
        { 2147484, kMax },
        { 20000000, kMax },
    };
    for (const Case& c : cases) {
        MciSetPlayLimit(c.seconds);
        EXPECT_EQ(g_lPlayLimit, c.expected) << c.seconds << " seconds";
    }
}
