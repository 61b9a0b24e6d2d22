#include "MediaControls.h"

#include "MciEngine.h"
#include "OmbreloVw.h"
#include "resource.h"
#include "mpris/MprisService.h"

#include "dos/DosPath.h"

namespace {

BOOL IsEnabled(OmbreloVw* pView, int nID)
{
    CWnd* pButton = pView->GetDlgItem(nID);
    return pButton != nullptr && pButton->IsWindowEnabled();
}

int ButtonID(mpris::Button button)
{
    switch (button) {
    case mpris::Button::PlaySelection:
        return IDC_PLAY_SELECTION;
    case mpris::Button::Stop:
        return IDC_STOP;
    case mpris::Button::Next:
        return IDC_NEXT;
    case mpris::Button::Previous:
        return IDC_PREVIOUS;
    }
    return 0;
}

// The Linux path of a play list entry; empty when it names nothing.
std::string LinuxPath(LPCSTR lpszFile)
{
    if (lpszFile[0] == '/')
        return lpszFile;
    auto location = platform::dos::resolveDosPath(lpszFile);
    return location ? location->linuxPath : std::string();
}

} // namespace

CMediaControls::CMediaControls() = default;

CMediaControls::~CMediaControls() = default;

void CMediaControls::OnIdle()
{
    if (!m_bTried) {
        // Set before the start, so a service that did not start is not tried again at each idle
        // time, nor after Stop.
        m_bTried = TRUE;
        m_pService = mpris::MprisService::start(*this);
    }
    if (m_pService)
        m_pService->publishChanges();
}

void CMediaControls::Stop()
{
    m_pService.reset();
}

OmbreloVw* CMediaControls::GetView()
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (pFrame == nullptr)
        return nullptr;
    return dynamic_cast<OmbreloVw*>(pFrame->GetActiveView());
}

const std::string& CMediaControls::PlayingFile() const
{
    LPCSTR lpszFile = MciGetFileName();
    // Resolves again only when the engine's path differs from the cached one; before the first
    // file both are empty and so is the result.
    if (m_strDosFile != lpszFile) {
        m_strDosFile = lpszFile;
        m_strLinuxFile = LinuxPath(lpszFile);
    }
    return m_strLinuxFile;
}

mpris::PlayerState CMediaControls::state() const
{
    mpris::PlayerState state;
    if (g_bPlaying) {
        state.playing = true;
        state.file = PlayingFile();
        state.lengthMs = MciGetFileLength();
    }
    OmbreloVw* pView = GetView();
    // While a dialog disables the main window, the playing file is still reported but the button
    // flags keep their defaults.
    if (pView == nullptr || !AfxGetMainWnd()->IsWindowEnabled())
        return state;
    state.canPlaySelection = IsEnabled(pView, IDC_PLAY_SELECTION);
    state.canStop = IsEnabled(pView, IDC_STOP);
    state.canNext = IsEnabled(pView, IDC_NEXT);
    state.canPrevious = IsEnabled(pView, IDC_PREVIOUS);
    return state;
}

std::int64_t CMediaControls::positionMs() const
{
    return g_bPlaying ? MciGetPosition() : 0;
}

void CMediaControls::press(mpris::Button button)
{
    OmbreloVw* pView = GetView();
    if (pView == nullptr || !AfxGetMainWnd()->IsWindowEnabled())
        return; // a dialog is up: the form takes no clicks
    if (CWnd* pButton = pView->GetDlgItem(ButtonID(button)))
        pButton->SendMessage(BM_CLICK); // which a disabled button refuses
}

void CMediaControls::quit()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->IsWindowEnabled())
        pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT);
}
