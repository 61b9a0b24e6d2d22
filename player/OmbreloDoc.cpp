#include "OmbreloDoc.h"
#include "FileSearch.h"
#include "SearchDlg.h"
#include "resource.h"

#include "WholeText.h"

#include "dos/dos.h"
#include "kernel/instance.h"

IMPLEMENT_DYNCREATE(COmbreloDoc, CDocument)

BEGIN_MESSAGE_MAP(COmbreloDoc, CDocument)
    ON_COMMAND(ID_PLAYLIST_SEARCH, OnSearch)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
END_MESSAGE_MAP()

COmbreloDoc::COmbreloDoc() = default;

COmbreloDoc::~COmbreloDoc() = default;

void COmbreloDoc::DeleteContents()
{
    m_strPlayList.Empty();
}

void COmbreloDoc::Serialize(CArchive& ar)
{
    SerializeWholeText(ar, m_strPlayList);
}

void COmbreloDoc::OnFileSaveAs()
{
    ChangeToProgramDirectory();
    CDocument::OnFileSaveAs();
}

void COmbreloDoc::OnFileSave()
{
    // Only a play list without a file gets the Save As dialog for sure.
    if (GetPathName().IsEmpty())
        ChangeToProgramDirectory();
    CDocument::OnFileSave();
}

void ChangeToProgramDirectory()
{
    char szPath[256];
    if (::GetModuleFileName(AfxGetInstanceHandle(), szPath, 255) == 0)
        return;

    for (int i = lstrlen(szPath) - 1; i >= 0; --i) {
        if (szPath[i] == '\\') {
            // A program in a drive's root keeps the backslash: "C:" alone
            // would name the drive's current directory instead.
            szPath[i == 2 && szPath[1] == ':' ? 3 : i] = '\0';
            break;
        }
    }

    if (szPath[1] == ':') {
        char chDrive = szPath[0];
        if (chDrive >= 'a' && chDrive <= 'z')
            chDrive = static_cast<char>(chDrive - 'a' + 'A');
        unsigned nDrives = 0;
        _dos_setdrive(static_cast<unsigned>(chDrive - 'A' + 1), &nDrives);
    }
    _chdir(szPath);
}

// The play list's Search command: asks for a start directory, a file type
// and whether to include subdirectories, and appends what the file search
// finds to the play list.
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
