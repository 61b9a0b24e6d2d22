// The play list's Search command: asks for a start directory, a file type
// and whether to include subdirectories, and appends what the file search
// finds to the play list.
#include "FileSearch.h"
#include "PlayListDoc.h"
#include "SearchDlg.h"
#include "resource.h"

void COmbreloDoc::OnSearch()
{
    const int nOldLength = m_strPlayList.GetLength();

    // Starts in the current directory: where the last search or file
    // dialog ended.
    CSearchDlg dlg(AfxGetMainWnd());
    dlg.m_bSearchSubdirs = TRUE;
    if (dlg.DoModal() != IDOK)
        return;

    const CString strDirectory = dlg.GetStartDirectory();
    BeginWaitCursor();
    SearchDirectory(strDirectory, dlg.GetSearchPattern(), dlg.m_bSearchSubdirs, &m_strPlayList);
    EndWaitCursor();

    if (m_strPlayList.GetLength() <= nOldLength)
        AfxMessageBox(IDS_KSERR_NO_MATCH, MB_OK);
    // Even a search that found nothing counts as a change of the play list.
    SetModifiedFlag();
    UpdateAllViews(nullptr);
}
