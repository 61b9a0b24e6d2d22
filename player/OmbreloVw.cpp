#include "OmbreloVw.h"

#include "MciEngine.h"
#include "OmbreloDoc.h"
#include "resource.h"

#include "ctl3d/ctl3d.h"
#include "mci/mmsystem.h"

namespace {

// Width the list box scrolls to, whatever its entries.
constexpr WPARAM kPlayListExtent = 500;

LRESULT sendList(CWnd* pListBox, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return pListBox->SendMessage(message, wParam, lParam);
}

BOOL isSelected(CWnd* pListBox, int nIndex)
{
    // LB_GETSEL gives a negative LB_ERR for a bad index, which must count as not selected.
    return sendList(pListBox, LB_GETSEL, static_cast<WPARAM>(nIndex)) > 0;
}

void setCaret(CWnd* pListBox, int nIndex)
{
    // Scroll flag FALSE: the entry is scrolled fully into view.
    sendList(pListBox, LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), MAKELPARAM(FALSE, 0));
}

} // namespace

IMPLEMENT_DYNCREATE(OmbreloVw, CFormView)

BEGIN_MESSAGE_MAP(OmbreloVw, CFormView)
    ON_BN_CLICKED(IDC_PLAY_SELECTION, OnPlaySelection)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
    ON_BN_CLICKED(IDC_STOP, OnStop)
    ON_MESSAGE(MM_MCINOTIFY, OnMciNotify)
    ON_BN_CLICKED(IDC_PREVIOUS, OnPrevious)
    ON_LBN_DBLCLK(IDC_PLAYLIST, OnDblclkPlayList)
    ON_BN_CLICKED(IDC_PLAY_FILE, OnPlayFile)
    ON_BN_CLICKED(IDC_ENTIRE_FILE, OnEntireFile)
    ON_BN_CLICKED(IDC_PARTIAL, OnPartial)
    ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
END_MESSAGE_MAP()

OmbreloVw::OmbreloVw()
    : CFormView(IDD_OMBRELO_FORM)
    , m_dwDuration(2)
    , m_nPlayDuration(1)
    , m_nPlayMode(PLAY_IDLE)
{
}

OmbreloVw::~OmbreloVw()
{
    // Closing the program during a play ends that play here, so that
    // nothing is left open or sounding.
    MciStop();
    // The play is stopped before its element closes, and the device opened by type goes last. The
    // engine's state is global and would outlive the view.
    MciCloseElement();
    MciCloseDeviceType();
}

COmbreloDoc* OmbreloVw::GetDocument() const
{
    // Unchecked cast: the document template pairs this view with COmbreloDoc. A null document
    // passes through, so callers test for it.
    return static_cast<COmbreloDoc*>(m_pDocument);
}

void OmbreloVw::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DURATION, m_dwDuration);
    // The range is in seconds. Above 2147483 the milliseconds no longer fit in a signed 32-bit
    // value; MciSetPlayLimit holds such a cap at the largest that fits.
    DDV_MinMaxDWord(pDX, m_dwDuration, 1, 20000000);
    DDX_Radio(pDX, IDC_ENTIRE_FILE, m_nPlayDuration);
}

void OmbreloVw::OnInitialUpdate()
{
    // The base class calls OnUpdate from here, so the list is already filled when the code below
    // looks at the play list.
    CFormView::OnInitialUpdate();

    Ctl3dSubclassDlgEx(m_hWnd, CTL3D_ALL);

    GetParentFrame()->RecalcLayout(TRUE);
    // The first call may grow or shrink the frame to fit the form; the second can only shrink it.
    ResizeParentToFit(FALSE);
    ResizeParentToFit(TRUE);

    COmbreloDoc* pDoc = GetDocument();
    if (pDoc == nullptr || pDoc->m_strPlayList.IsEmpty()) {
        EnableControls(FALSE);
        // EnableControls(FALSE) is the playing set and has just enabled Stop; with no entries
        // there is nothing to stop either.
        GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
    }

    // "2", whatever the user picked for the play list before.
    ::SendDlgItemMessage(m_hWnd, IDC_DURATION, CB_SETCURSEL, 1, 0);
}

void OmbreloVw::OnUpdate(CView*, LPARAM, CObject*)
{
    FillPlayList();
    // Writes the members to the controls, so a duration typed but not yet read back is replaced.
    UpdateData(FALSE);
    sendList(GetListBox(), LB_SETHORIZONTALEXTENT, kPlayListExtent);
    SelectAllEntries();

    // The list now shows other entries: a play still running would go on
    // under idle buttons, so it ends as Stop ends it.
    if (g_bPlaying)
        OnStop();
    MciOpenWaveAudio();
}

CWnd* OmbreloVw::GetListBox() const
{
    return GetDlgItem(IDC_PLAYLIST);
}

void OmbreloVw::FillPlayList()
{
    CWnd* pListBox = GetListBox();
    sendList(pListBox, LB_RESETCONTENT);

    COmbreloDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;

    // One entry per line: a line feed ends an entry, carriage returns are
    // dropped, and the text after the last line feed is a last entry.
    const CString& strText = pDoc->m_strPlayList;
    const int nLength = strText.GetLength();
    CString strEntry;
    for (int i = 0; i < nLength; ++i) {
        char ch = strText[i];
        if (ch == '\r')
            continue;
        bool bEndOfEntry = ch == '\n' || i == nLength - 1;
        if (ch != '\n')
            strEntry += ch;
        if (!bEndOfEntry)
            continue;
        if (sendList(pListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strEntry))) < 0)
            return; // the list is full: keep what fits, buttons unchanged
        strEntry.Empty();
    }

    if (nLength > 0)
        EnableControls(TRUE);
}

void OmbreloVw::SelectAllEntries()
{
    CWnd* pListBox = GetListBox();
    LRESULT nCount = sendList(pListBox, LB_GETCOUNT);
    if (nCount <= 0)
        return;
    // First and last index share one LPARAM as 16-bit words. A play list of at most 32767 bytes
    // has at most that many entries, so the last index fits.
    sendList(pListBox, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, static_cast<WORD>(nCount - 1)));
    setCaret(pListBox, 0);
    FocusPlayList(pListBox);
}

// Stop is always the opposite of the others. CMediaControls reports these enabled states to the
// desktop, so a change here also changes what it offers.
void OmbreloVw::EnableControls(BOOL bIdle)
{
    GetDlgItem(IDC_SELECT_ALL)->EnableWindow(bIdle);
    GetDlgItem(IDC_PLAY_SELECTION)->EnableWindow(bIdle);
    GetDlgItem(IDC_STOP)->EnableWindow(!bIdle);
    GetDlgItem(IDC_PLAY_FILE)->EnableWindow(bIdle);
    GetDlgItem(IDC_NEXT)->EnableWindow(bIdle);
    GetDlgItem(IDC_PREVIOUS)->EnableWindow(bIdle);
}

void OmbreloVw::FocusPlayList(CWnd* pListBox)
{
    // Never take the focus from another program's window or a dialog.
    CWnd* pMainWnd = AfxGetMainWnd();
    // GetActiveWindow is null while another program is active and names the dialog while one is
    // up, so neither matches the main window.
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() == ::GetActiveWindow())
        pListBox->SetFocus();
}

void OmbreloVw::GetEntryText(CWnd* pListBox, int nIndex, CString& rText)
{
    LRESULT nLength = sendList(pListBox, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex));
    if (nLength == LB_ERR) {
        rText.Empty();
        return;
    }
    // GetBuffer leaves room for the terminator beyond nLength, which LB_GETTEXT writes too.
    char* pBuffer = rText.GetBuffer(static_cast<int>(nLength));
    LRESULT nCopied = sendList(pListBox, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pBuffer));
    rText.ReleaseBuffer(nCopied < 0 ? 0 : static_cast<int>(nCopied));
}

BOOL OmbreloVw::MoveToNextSelected()
{
    CWnd* pListBox = GetListBox();
    int nCaret = static_cast<int>(sendList(pListBox, LB_GETCARETINDEX));
    int nCount = static_cast<int>(sendList(pListBox, LB_GETCOUNT));
    if (nCount < 1)
        return FALSE;
    // Starts after the caret and does not wrap. With entries 0, 1 and 4 selected and the caret on
    // 1, it moves to 4; the next call returns FALSE and the caret stays on 4.
    for (int i = nCaret + 1; i < nCount; ++i) {
        if (isSelected(pListBox, i)) {
            setCaret(pListBox, i);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL OmbreloVw::MoveToPreviousSelected()
{
    CWnd* pListBox = GetListBox();
    int nCaret = static_cast<int>(sendList(pListBox, LB_GETCARETINDEX));
    int nCount = static_cast<int>(sendList(pListBox, LB_GETCOUNT));
    if (nCount < 1)
        return FALSE;
    // With the caret on entry 0 the loop does not run, and the caret stays there.
    for (int i = nCaret - 1; i >= 0; --i) {
        if (isSelected(pListBox, i)) {
            setCaret(pListBox, i);
            FocusPlayList(pListBox);
            return TRUE;
        }
    }
    return FALSE;
}

void OmbreloVw::OnEntireFile()
{
    // Only the controls change here; m_nPlayDuration follows at the next UpdateData(TRUE).
    GetDlgItem(IDC_DURATION_LABEL)->EnableWindow(FALSE);
    GetDlgItem(IDC_DURATION)->EnableWindow(FALSE);
}

void OmbreloVw::OnPartial()
{
    GetDlgItem(IDC_DURATION_LABEL)->EnableWindow(TRUE);
    GetDlgItem(IDC_DURATION)->EnableWindow(TRUE);
}

void OmbreloVw::OnSelectAll()
{
    SelectAllEntries();
}

int GetFirstSelected(CWnd* pListBox)
{
    if (pListBox == nullptr)
        return -1;
    int nCount = static_cast<int>(sendList(pListBox, LB_GETCOUNT));
    // A failed count is negative, so the loop is skipped and the result is -1, as it is when no
    // entry is selected.
    for (int i = 0; i < nCount; ++i) {
        if (isSelected(pListBox, i))
            return i;
    }
    return -1;
}

int GetLastSelected(CWnd* pListBox)
{
    if (pListBox == nullptr)
        return -1;
    int nCount = static_cast<int>(sendList(pListBox, LB_GETCOUNT));
    // Searches downwards, so the first hit is the highest: with 6 entries and 1 and 4 selected, it
    // tests 5, then returns 4.
    for (int i = nCount - 1; i >= 0; --i) {
        if (isSelected(pListBox, i))
            return i;
    }
    return -1;
}
