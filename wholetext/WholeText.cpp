#include "WholeText.h"

#include "framework/CWinApp.h"
#include "framework/afxres.h"
#include "afx/CException.h"
#include "afx/CFile.h"

void SerializeWholeText(CArchive& ar, CString& strText)
{
    if (!ar.IsLoading()) {
        ar.Write(static_cast<LPCSTR>(strText), static_cast<UINT>(strText.GetLength()));
        return;
    }

    DWORD dwLength = ar.GetFile()->GetLength();
    if (dwLength > WHOLE_TEXT_MAX_LENGTH) {
        AfxMessageBox(AFX_IDP_FILE_TOO_LARGE, MB_OK);
        AfxThrowUserException();
    }

    UINT nLength = static_cast<UINT>(dwLength);
    char* pBuffer = strText.GetBuffer(nLength + 1);
    UINT nRead = ar.Read(pBuffer, nLength);
    // The text ends at the first NUL byte, or after the bytes that came.
    pBuffer[nRead] = '\0';
    strText.ReleaseBuffer(-1);
    if (nRead < nLength)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}
