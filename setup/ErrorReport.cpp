#include "ErrorReport.h"

#include "framework/CWinApp.h"
#include "afx/CException.h"

#include <cstdarg>
#include <cstdio>
#include <string>

CErrorReport theErrorReport;

CErrorReport::~CErrorReport()
{
    Close();
}

void CErrorReport::Open(LPCSTR lpszFileName)
{
    // The current directory may be one that others write too: a report
    // name they planted, as a link or a file of theirs, is not written.
    if (!m_file.OpenOwn(lpszFileName, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        AfxMessageBox("Unable to open error report file.", MB_OK, 0);
        return;
    }
    m_bOpen = TRUE;
}

void CErrorReport::Printf(LPCSTR lpszFormat, ...)
{
    if (!m_bOpen)
        return;

    char szEntry[512];
    va_list args;
    va_start(args, lpszFormat);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    const int nLength = std::vsnprintf(szEntry, sizeof szEntry, lpszFormat, args);
    va_end(args);
    // Entries hold up to three paths: a longer one is formatted again, whole.
    std::string longEntry;
    // vsnprintf returns the length without the NUL: 511 still fits, while 512 needs a string of
    // 513.
    if (nLength >= static_cast<int>(sizeof szEntry)) {
        longEntry.resize(static_cast<std::size_t>(nLength) + 1);
        std::vsnprintf(longEntry.data(), longEntry.size(), lpszFormat, again);
    }
    va_end(again);
    if (nLength < 0)
        return;

    try {
        m_file.WriteString(longEntry.empty() ? szEntry : longEntry.c_str());
    } catch (CException* e) {
        e->Delete();
    }
}

void CErrorReport::Close()
{
    if (m_bOpen) {
        try {
            m_file.Close();
        } catch (CException* e) {
            // Abort releases the file without throwing when Close has failed.
            m_file.Abort();
            e->Delete();
        }
    }
    m_bOpen = FALSE;
}
