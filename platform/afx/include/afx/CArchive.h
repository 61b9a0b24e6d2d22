// CArchive: a document's bytes going to or coming from a CFile, with a
// buffer when storing. Read returns fewer bytes than asked for at the end
// of the file. Reading a storing archive or writing a loading one throws
// CArchiveException (writeOnly, readOnly); file failures throw
// CFileException. Close writes what is buffered and reports a failure; the
// destructor writes it too (unless bNoFlushOnDelete) but cannot report.
#pragma once

#include "afx/CFile.h"

#include <string>

class CDocument;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    // Flushes and detaches from the file, which stays open.
    void Close();
    // Detaches without writing what is buffered.
    void Abort();

    CDocument* m_pDocument = nullptr; // the document being serialised

private:
    CFile* m_pFile;
    UINT m_nMode;
    std::size_t m_bufferSize;
    std::string m_buffer; // pending output when storing
};
