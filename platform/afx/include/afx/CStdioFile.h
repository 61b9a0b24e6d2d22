// CStdioFile: a buffered CFile for text. Opened with typeText, "\n" is
// written as CR LF and CR LF reads back as "\n"; without it bytes pass
// unchanged. Output is buffered until Flush, Close, a seek or the buffer
// filling; the destructor writes what is left (Close reports failures,
// the destructor cannot).
#pragma once

#include "afx/CFile.h"

#include <string>

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    // Opens at once; throws CFileException on failure.
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    BOOL OpenOwn(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetLength() const override;
    DWORD GetPosition() const override;
    // Writes the buffered output (no sync to disk).
    void Flush() override;
    void Close() override;
    void Abort() override;

    void WriteString(LPCSTR lpsz);
    // The next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& rString);
    // At most nMax - 1 bytes of the next line, its "\n" kept; NULL at the
    // end of the file.
    LPSTR ReadString(LPSTR lpsz, UINT nMax);

private:
    int nextByte();
    int peekByte();
    int nextCharacter();
    bool fillInput();
    void dropInput();
    void writeOutput();

    bool m_text = false;
    std::string m_output;
    std::string m_input;
    std::size_t m_inputAt = 0;
};
