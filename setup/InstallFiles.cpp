#include "InstallFiles.h"

#include "ErrorReport.h"
#include "InstallErrorDlg.h"
#include "SetupView.h"
#include "resource.h"

#include "dos/dos.h"
#include "kernel/instance.h"
#include "version/ver.h"

#include <cstring>
#include <iterator>

char szCurDir[SETUP_PATH_SIZE];
char szDstDir[SETUP_PATH_SIZE];
char szTmpFile[SETUP_PATH_SIZE];

namespace {

// The refusals of VerInstallFile, in the order they are looked at: the
// first bit that is set explains the refusal. Only the first five may be
// overridden.
struct InstallError {
    DWORD dwBit;
    UINT nIDError;
    BOOL bCanForce;
};

const InstallError kInstallErrors[] = {
    { VIF_MISMATCH, IDS_VIF_MISMATCH, TRUE },
    { VIF_SRCOLD, IDS_VIF_SRCOLD, TRUE },
    { VIF_DIFFLANG, IDS_VIF_DIFFLANG, TRUE },
    { VIF_DIFFCODEPG, IDS_VIF_DIFFCODEPG, TRUE },
    { VIF_DIFFTYPE, IDS_VIF_DIFFTYPE, TRUE },
    { VIF_WRITEPROT, IDS_VIF_WRITEPROT, FALSE },
    { VIF_FILEINUSE, IDS_VIF_FILEINUSE, FALSE },
    { VIF_OUTOFSPACE, IDS_VIF_OUTOFSPACE, FALSE },
    { VIF_ACCESSVIOLATION, IDS_VIF_ACCESSVIOLATION, FALSE },
    { VIF_SHARINGVIOLATION, IDS_VIF_SHARINGVIOLATION, FALSE },
    { VIF_CANNOTCREATE, IDS_VIF_CANNOTCREATE, FALSE },
    { VIF_CANNOTDELETE, IDS_VIF_CANNOTDELETE, FALSE },
    { VIF_CANNOTRENAME, IDS_VIF_CANNOTRENAME, FALSE },
    { VIF_OUTOFMEMORY, IDS_VIF_OUTOFMEMORY, FALSE },
    { VIF_CANNOTREADSRC, IDS_VIF_CANNOTREADSRC, FALSE },
    { VIF_CANNOTREADDST, IDS_VIF_CANNOTREADDST, FALSE },
    { VIF_BUFFTOOSMALL, IDS_VIF_BUFFTOOSMALL, FALSE },
};

// No answer yet: the file went in without a question.
constexpr int ANSWER_NONE = 0;

// A result with none of the listed bits, such as VIF_TEMPFILE alone, gives nullptr, which ends the
// loop in DoVerInstall without a question.
const InstallError* FindInstallError(DWORD dwResult)
{
    for (const InstallError& error : kInstallErrors) {
        if ((dwResult & error.dwBit) != 0)
            return &error;
    }
    return nullptr;
}

// Copies at most nSize - 1 bytes and a NUL.
void CopyPath(LPSTR lpszTarget, LPCSTR lpszSource, std::size_t nSize)
{
    // The count stops at the limit: with nSize 260, a source of 300 characters yields 259, and the
    // NUL goes to index 259, the last one.
    const std::size_t nLength = strnlen(lpszSource, nSize - 1);
    std::memcpy(lpszTarget, lpszSource, nLength);
    lpszTarget[nLength] = '\0';
}

// Removes the temporary copy that the last attempt left in szDstDir.
void DeleteTemporaryCopy()
{
    CString strPath = szDstDir;
    const int nLength = strPath.GetLength();
    // "c:\app" gains a backslash and "c:\" does not. The length test comes first so that an empty
    // directory is never indexed at -1.
    if (nLength > 0 && strPath[nLength - 1] != '\\' && strPath[nLength - 1] != '/')
        strPath += '\\';
    strPath += szTmpFile;
    _unlink(strPath);
}

} // namespace

BOOL GetSourceDirectory(HINSTANCE hInstance, CString& strSourceDir)
{
    strSourceDir.Empty();
    char szPath[SETUP_PATH_SIZE];
    if (::GetModuleFileName(hInstance, szPath, SETUP_PATH_SIZE) == 0)
        return FALSE;
    // Cutting at the last backslash removes it too: "a:\setup\install.exe" becomes "a:\setup".
    if (char* pchLast = std::strrchr(szPath, '\\'))
        *pchLast = '\0';
    strSourceDir = szPath;
    return TRUE;
}

int DoVerInstall(LPCSTR lpszSourceDir, LPCSTR lpszFileName, LPCSTR lpszInstallDir, BOOL bShared)
{
    UINT uCurDirLen = SETUP_PATH_SIZE;
    UINT uDstDirLen = SETUP_PATH_SIZE;
    UINT uTmpFileLen = SETUP_PATH_SIZE;

    theErrorReport.Printf("DoVerInstall: source=[%s], fname=[%s], dest=[%s] [%d].\n", lpszSourceDir, lpszFileName,
        lpszInstallDir, bShared ? 1 : 0);

    // The install directory stands for the Windows directory as well, so a
    // copy is looked for there, in the system directory and on PATH.
    UINT uFindResult = VerFindFile(bShared ? VFFF_ISSHAREDFILE : 0, lpszFileName, lpszInstallDir, lpszInstallDir,
        szCurDir, &uCurDirLen, szDstDir, &uDstDirLen);
    if (!bShared)
        CopyPath(szDstDir, lpszInstallDir, sizeof szDstDir);

    theErrorReport.Printf("DoVerInstall: FindFile result = %d\n", uFindResult);
    theErrorReport.Printf("DoVerInstall-1: exDir=[%s], recomDestDir=[%s].\n", szCurDir, szDstDir);

    char lpszSrcFile[SETUP_PATH_SIZE];
    char szSrcDir[SETUP_PATH_SIZE];
    DWORD dwResult = 0;
    int nAnswer = ANSWER_NONE;
    for (;;) {
        UINT uFlags = VIFF_DONTDELETEOLD;
        if (nAnswer == IDC_COPY_ANYWAY) {
            // What gets installed is the temporary copy the refusal left.
            uFlags |= VIFF_FORCEINSTALL;
            CopyPath(lpszSrcFile, szTmpFile, sizeof lpszSrcFile);
            CopyPath(szSrcDir, szDstDir, sizeof szSrcDir);
        } else {
            CopyPath(lpszSrcFile, lpszFileName, sizeof lpszSrcFile);
            CopyPath(szSrcDir, lpszSourceDir, sizeof szSrcDir);
        }
        nAnswer = ANSWER_NONE;

        theErrorReport.Printf("DoVerInstall-2: lpszSrcFile=[%s], lpszDstFile=[%s]\n", lpszSrcFile, lpszFileName);
        theErrorReport.Printf("                szDstDir=[%s], szCurDir=[%s]\n", szDstDir, szCurDir);
        theErrorReport.Printf("                szTmpFile=[%s].\n", szTmpFile);

        dwResult
            = VerInstallFile(uFlags, lpszSrcFile, lpszFileName, szSrcDir, szDstDir, szCurDir, szTmpFile, &uTmpFileLen);
        theErrorReport.Printf("DoVerInstall: Install result = %ld\n", static_cast<long>(dwResult));

        const InstallError* pError = FindInstallError(dwResult);
        if (pError == nullptr)
            break;
        nAnswer = ShowInstallError(pError->nIDError, lpszFileName, pError->bCanForce);
        if (nAnswer != IDC_COPY_ANYWAY)
            break;
    }

    if ((dwResult & VIF_TEMPFILE) != 0)
        DeleteTemporaryCopy();

    if (nAnswer == IDCANCEL)
        return INSTALL_STOP;
    if (nAnswer == IDOK)
        return bShared ? INSTALL_NEXT_FILE : INSTALL_STOP;
    return INSTALL_NEXT_FILE;
}

int ShowInstallError(UINT nIDError, LPCSTR lpszFileName, BOOL bCanForce)
{
    CInstallErrorDlg installErrorDlg;
    installErrorDlg.m_strError.LoadString(nIDError);
    installErrorDlg.m_strFileName = lpszFileName;
    installErrorDlg.m_bCanForce = bCanForce;
    return installErrorDlg.DoModal();
}

BOOL CSetupView::InstallFiles()
{
    CString strSourceDir;
    if (!GetSourceDirectory(AfxGetInstanceHandle(), strSourceDir)) {
        AfxMessageBox(IDS_NO_SOURCE_DIRECTORY, MB_OK);
        return FALSE;
    }
    // The directory has to exist before the first copy, as application files go straight into it.
    if (!MakeDirectory(m_strInstallDir)) {
        AfxMessageBox(IDS_DESTINATION_DIRECTORY, MB_OK);
        return FALSE;
    }

    const int nSharedFiles = m_sharedFiles.GetSize();
    theErrorReport.Printf("InstallFiles: Installing %d shared files.\n", nSharedFiles);
    for (int i = 0; i < nSharedFiles; ++i) {
        // A stop returns at once and does not undo files already installed; no application file
        // has been tried yet.
        if (DoVerInstall(strSourceDir, m_sharedFiles[i], m_strInstallDir, TRUE) == INSTALL_STOP)
            return FALSE;
    }

    const int nAppFiles = m_appFiles.GetSize();
    theErrorReport.Printf("InstallFiles: Installing %d application files.\n", nAppFiles);
    for (int i = 0; i < nAppFiles; ++i) {
        if (DoVerInstall(strSourceDir, m_appFiles[i], m_strInstallDir, FALSE) == INSTALL_STOP)
            return FALSE;
    }
    return TRUE;
}
