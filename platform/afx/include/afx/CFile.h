// CFile: a file opened by DOS path, read and written without buffering.
// Failures throw CFileException (see CException.h) with the cause taken
// from the system error, except Open with an error record, which returns
// FALSE and fills the record. Share flags are kept among the programs of
// this platform with advisory locks: shareExclusive and shareDenyRead lock
// the file for this opener alone, shareDenyWrite shares it with other
// shareDenyWrite openers; a conflict is a sharing violation. A directory, a
// FIFO or a socket is not opened (access denied), and opening never waits.
#pragma once

#include "afx/CException.h"
#include "afx/CString.h"
#include "kernel/wintypes.h"

#include <string>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens at once; throws CFileException on failure.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    // Takes over a descriptor that is already open.
    explicit CFile(int hFile);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Creates (or, without modeNoTruncate, truncates) a file to write in a
    // directory others may write too: a symbolic link another user planted
    // under the name, or a file another user owns, is refused (access
    // denied) and left as it is. Share modes are not kept.
    virtual BOOL OpenOwn(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Fewer bytes than asked for at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    // 0xFFFFFFFF for a file of 4 GiB or more.
    virtual DWORD GetLength() const;
    virtual DWORD GetPosition() const;
    virtual void Flush();
    // Close reports a failure; Abort and the destructor never throw.
    virtual void Close();
    virtual void Abort();

    BOOL IsOpen() const { return m_fd >= 0; }
    // The full DOS path, and its last name.
    CString GetFilePath() const { return m_strFilePath; }
    CString GetFileName() const;

protected:
    // Throws the CFileException for a system error on this file.
    [[noreturn]] void throwError(int error) const;

private:
    // The Linux path of lpszFileName, or "" with pError filled.
    std::string resolve(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);

    int m_fd = -1;
    bool m_bWritable = false;
    CString m_strFilePath;
};
