// The setup report: a plain text file of diagnostic entries, written only
// while it is open. It is opened at most once, at start-up, and closed at
// program end. A report that cannot be written never stops the
// installation: a failed write is dropped.
#pragma once

#include "afx/CStdioFile.h"
#include "kernel/wintypes.h"

class CErrorReport {
public:
    CErrorReport() = default;
    ~CErrorReport();
    CErrorReport(const CErrorReport&) = delete;
    CErrorReport& operator=(const CErrorReport&) = delete;

    // Creates (or truncates) the file in text mode; when that fails, or the
    // name is another user's link or file, says so in a message box and
    // stays closed.
    void Open(LPCSTR lpszFileName);
    // Formats one entry as printf does and writes it, whole, as it is (no
    // line end added); nothing at all while the report is closed.
    void Printf(LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
    void Close();

    BOOL m_bOpen = FALSE;
    CStdioFile m_file;
};

// The installer's one report.
extern CErrorReport theErrorReport;
