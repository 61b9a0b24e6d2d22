#include "EngineFixture.h"

#include "MciEngine.h"
#include "resource.h"

#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

void EngineTest::SetUp()
{
    PlayerTest::SetUp();
    // Module state outlives a player; each test starts from the program's
    // initial values.
    g_lPlayLimit = 5000;
    g_lFileLength = 0;
    g_bPlaying = FALSE;
}

void EngineTest::TearDown()
{
    PlayerTest::TearDown();
    EXPECT_EQ(g_wTypeDeviceID, 0) << "the wave-audio device is still open";
    EXPECT_EQ(g_wElementDeviceID, 0) << "an element is still open";
}

std::string EngineTest::writeWave(const std::string& relative, DWORD milliseconds, float level, int rate)
{
    const fs::path path = fs::path(std::getenv("HOME")) / relative;
    fs::create_directories(path.parent_path());
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (file == nullptr)
        return dosPath(relative);
    const sf_count_t frames = static_cast<sf_count_t>(milliseconds) * rate / 1000;
    const std::vector<float> samples(static_cast<std::size_t>(frames), level);
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    sf_close(file);
    return dosPath(relative);
}

void EngineTest::startWithPlayList(const std::vector<std::string>& paths)
{
    startPlayer();
    std::string text;
    for (const std::string& path : paths)
        text += path + "\r\n";
    refresh(text);
    m_mci.clear();
}

void EngineTest::refresh(const std::string& text)
{
    document()->m_strPlayList = text.c_str();
    document()->UpdateAllViews(nullptr);
}

void EngineTest::press(int nID)
{
    CWnd* pButton = control(nID);
    ASSERT_TRUE(pButton->IsWindowEnabled()) << "button " << nID << " is disabled";
    view()->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), MAKELPARAM(pButton->GetSafeHwnd(), BN_CLICKED));
}

void EngineTest::doubleClickList()
{
    CWnd* pList = view()->GetListBox();
    view()->SendMessage(WM_COMMAND, IDC_PLAYLIST, MAKELPARAM(pList->GetSafeHwnd(), LBN_DBLCLK));
}

void EngineTest::select(const std::vector<int>& entries, int nCaret)
{
    CWnd* pList = view()->GetListBox();
    pList->SendMessage(LB_SETSEL, FALSE, -1);
    for (int nEntry : entries)
        pList->SendMessage(LB_SETSEL, TRUE, nEntry);
    pList->SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(nCaret), 0);
}

void EngineTest::finishPlay(WPARAM code)
{
    const std::vector<RecordedPlay> started = plays();
    ASSERT_FALSE(started.empty()) << "nothing was played";
    // A little past the end, so that the sound has been played out.
    m_clock.advance(started.back().to + 100);
    std::vector<platform::mci::testing::Notification> arrived = m_notifications.take();
    ASSERT_EQ(arrived.size(), 1u);
    ASSERT_EQ(arrived[0].code, MCI_NOTIFY_SUCCESSFUL);
    ASSERT_EQ(arrived[0].window, view()->GetSafeHwnd());
    const WPARAM delivered = code != 0 ? code : arrived[0].code;
    ::SendMessage(arrived[0].window, MM_MCINOTIFY, delivered, arrived[0].device);
}

void EngineTest::deliverNotifications()
{
    for (const auto& notification : m_notifications.take())
        ::SendMessage(notification.window, MM_MCINOTIFY, notification.code, notification.device);
}

std::vector<RecordedPlay> EngineTest::plays() const
{
    std::map<UINT, std::string> elements;
    std::vector<RecordedPlay> result;
    for (const auto& call : m_mci.calls()) {
        if (call.message == MCI_OPEN && call.result == 0 && (call.flags & MCI_OPEN_ELEMENT) != 0)
            elements[call.openedId] = call.element;
        if (call.message == MCI_PLAY && call.result == 0)
            result.push_back({ elements[call.device], call.to });
    }
    return result;
}

std::vector<std::string> EngineTest::commandNames() const
{
    std::vector<std::string> names;
    for (const auto& call : m_mci.calls()) {
        switch (call.message) {
        case MCI_OPEN:
            names.emplace_back("MCI_OPEN");
            break;
        case MCI_CLOSE:
            names.emplace_back("MCI_CLOSE");
            break;
        case MCI_PLAY:
            names.emplace_back("MCI_PLAY");
            break;
        case MCI_STOP:
            names.emplace_back("MCI_STOP");
            break;
        case MCI_SET:
            names.emplace_back("MCI_SET");
            break;
        case MCI_STATUS:
            names.emplace_back("MCI_STATUS");
            break;
        default:
            names.emplace_back("?");
            break;
        }
    }
    return names;
}

void EngineTest::expectOneElementAtATime() const
{
    std::set<UINT> open;
    for (const auto& call : m_mci.calls()) {
        if (call.message == MCI_OPEN && call.result == 0 && (call.flags & MCI_OPEN_ELEMENT) != 0) {
            EXPECT_TRUE(open.empty()) << call.element << " opened while another element was open";
            open.insert(call.openedId);
        }
        if (call.message == MCI_CLOSE)
            open.erase(call.device);
    }
}

std::string EngineTest::mciText(DWORD dwError) const
{
    char szText[256] = {};
    EXPECT_TRUE(mciGetErrorString(dwError, szText, sizeof szText));
    return szText;
}

std::string EngineTest::mciErrorBox(DWORD dwError) const
{
    return "KSError: Multimedia Control Interface reports the following error: \n" + mciText(dwError);
}
