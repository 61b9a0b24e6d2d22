// The transport of the play list form: Play Selection, Next, Previous, Play
// File, double-click and Stop, sequenced on MCI's end-of-play notification.
// The caret entry is what plays next; the selection decides where the caret
// goes after a play and which entries a run visits.
#include "OmbreloVw.h"

#include "MciEngine.h"
#include "OmbreloDoc.h"
#include "resource.h"

#include "mci/mmsystem.h"

namespace {

// Seconds handed to the engine for a whole file: ten hours.
constexpr LONG kEntireFileSeconds = 36000;

} // namespace

BOOL OmbreloVw::CheckPlayList()
{
    COmbreloDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return FALSE;
    if (pDoc->m_strPlayList.GetLength() >= 1)
        return TRUE;
    AfxMessageBox(IDS_KSERR_EMPTY_PLAYLIST, MB_OK);
    return FALSE;
}

BOOL OmbreloVw::PlayCaretEntry(BOOL bEntireFile, int* pResult)
{
    int nLocalResult = IDOK;
    if (pResult == nullptr)
        pResult = &nLocalResult;

    CWnd* pList = GetListBox();
    const int nCaret = static_cast<int>(pList->SendMessage(LB_GETCARETINDEX));
    CString strPath;
    GetEntryText(pList, nCaret, strPath);
    FocusPlayList(pList);

    // A failed exchange has shown its message; the play goes on with the
    // members as the exchange left them.
    UpdateData(TRUE);
    if (bEntireFile || m_nPlayDuration == 0)
        MciSetPlayLimit(kEntireFileSeconds);
    else
        MciSetPlayLimit(static_cast<LONG>(m_dwDuration));

    if (!MciPlayFile(GetSafeHwnd(), strPath, pResult)) {
        MciCloseElement();
        return FALSE;
    }
    return TRUE;
}

void OmbreloVw::IdleEnd()
{
    // After a refresh to an empty play list during a play the buttons stay
    // as the refresh left them (all disabled).
    COmbreloDoc* pDoc = GetDocument();
    if (pDoc != nullptr && !pDoc->m_strPlayList.IsEmpty())
        EnableControls(TRUE);
    m_nPlayMode = PLAY_IDLE;
}

BOOL OmbreloVw::RunFromCaret()
{
    for (;;) {
        int nResult = IDOK;
        if (PlayCaretEntry(FALSE, &nResult))
            return TRUE;
        if (nResult == IDCANCEL || !MoveToNextSelected())
            return FALSE;
    }
}

void OmbreloVw::OnPlaySelection()
{
    if (!CheckPlayList())
        return;
    m_nPlayMode = PLAY_SELECTION;

    CWnd* pList = GetListBox();
    const int nCaret = static_cast<int>(pList->SendMessage(LB_GETCARETINDEX));
    if (nCaret == GetLastSelected(pList)) {
        // Start over: selecting in an extended-selection list also moves
        // the caret.
        pList->SendMessage(LB_SETSEL, TRUE, GetFirstSelected(pList));
    }

    EnableControls(FALSE);
    if (!RunFromCaret())
        IdleEnd();
}

void OmbreloVw::OnNext()
{
    if (!CheckPlayList())
        return;
    m_nPlayMode = PLAY_NEXT;
    EnableControls(FALSE);
    if (!PlayCaretEntry(FALSE, nullptr))
        EnableControls(TRUE);
}

void OmbreloVw::OnPrevious()
{
    if (!CheckPlayList())
        return;
    m_nPlayMode = PLAY_PREVIOUS;
    if (!MoveToPreviousSelected())
        return;
    EnableControls(FALSE);
    if (!PlayCaretEntry(FALSE, nullptr))
        EnableControls(TRUE);
}

void OmbreloVw::OnStop()
{
    m_nPlayMode = PLAY_STOPPED;
    MciStop();
    MciCloseElement();
    FocusPlayList(GetListBox());
    EnableControls(TRUE);
}

void OmbreloVw::OnPlayFile()
{
    EnableControls(FALSE);
    if (!PlayCaretEntry(TRUE, nullptr))
        EnableControls(TRUE);
}

void OmbreloVw::OnDblclkPlayList()
{
    CWnd* pPlayFile = GetDlgItem(IDC_PLAY_FILE);
    if (pPlayFile == nullptr || !pPlayFile->IsWindowEnabled())
        return;
    OnPlayFile();
}

LRESULT OmbreloVw::OnMciNotify(WPARAM wParam, LPARAM /*lParam*/)
{
    // The finished file is closed first, whatever the code.
    MciSetPlaying(FALSE);
    MciCloseElement();

    switch (wParam) {
    case MCI_NOTIFY_FAILURE: {
        CString strMessage;
        AfxFormatString1(strMessage, IDS_KSERR_NOTIFY_FAILURE, "MCI_NOTIFY_FAILURE");
        if (AfxMessageBox(strMessage, MB_OKCANCEL, IDS_KSERR_NOTIFY_FAILURE) == IDCANCEL) {
            IdleEnd();
            return 0;
        }
        break;
    }
    case MCI_NOTIFY_SUPERSEDED: {
        CString strMessage;
        AfxFormatString1(strMessage, IDS_KSERR_MCI_ERROR, "MCI_NOTIFY_SUPERSEDED");
        if (AfxMessageBox(strMessage, MB_OKCANCEL, 0) == IDCANCEL) {
            IdleEnd();
            return 0;
        }
        break;
    }
    case MCI_NOTIFY_ABORTED:
        if (m_nPlayMode == PLAY_STOPPED) {
            IdleEnd();
            return 1;
        }
        break;
    default:
        break;
    }

    // Advance; only a run goes on playing.
    if (m_nPlayMode == PLAY_PREVIOUS || !MoveToNextSelected() || m_nPlayMode != PLAY_SELECTION) {
        IdleEnd();
        return 1;
    }
    if (!RunFromCaret())
        IdleEnd();
    return 1;
}
