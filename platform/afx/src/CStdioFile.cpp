#include "afx/CStdioFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t BufferSize = 4096;

} // namespace

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    try {
        writeOutput();
    } catch (CException* e) {
        // Nothing can report it here; Close is the call that does.
        e->Delete();
    }
    Abort();
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    Abort();
    m_text = (nOpenFlags & typeText) != 0;
    return CFile::Open(lpszFileName, nOpenFlags, pError);
}

BOOL CStdioFile::OpenOwn(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    Abort();
    m_text = (nOpenFlags & typeText) != 0;
    return CFile::OpenOwn(lpszFileName, nOpenFlags, pError);
}

bool CStdioFile::fillInput()
{
    writeOutput();
    m_input.erase(0, m_inputAt);
    m_inputAt = 0;
    const std::size_t kept = m_input.size();
    m_input.resize(kept + BufferSize);
    const UINT got = CFile::Read(m_input.data() + kept, static_cast<UINT>(BufferSize));
    m_input.resize(kept + got);
    return got > 0;
}

int CStdioFile::nextByte()
{
    if (m_inputAt == m_input.size() && !fillInput())
        return -1;
    return static_cast<unsigned char>(m_input[m_inputAt++]);
}

int CStdioFile::peekByte()
{
    if (m_inputAt == m_input.size() && !fillInput())
        return -1;
    return static_cast<unsigned char>(m_input[m_inputAt]);
}

int CStdioFile::nextCharacter()
{
    const int c = nextByte();
    if (m_text && c == '\r' && peekByte() == '\n')
        return nextByte();
    return c;
}

// Unread input is given back to the file, so that the position is right
// for what comes next.
void CStdioFile::dropInput()
{
    const std::size_t unread = m_input.size() - m_inputAt;
    m_input.clear();
    m_inputAt = 0;
    if (unread > 0)
        CFile::Seek(-static_cast<LONG>(unread), current);
}

void CStdioFile::writeOutput()
{
    if (m_output.empty() || !IsOpen())
        return;
    const std::string pending = std::move(m_output);
    m_output.clear();
    for (std::size_t at = 0; at < pending.size(); at += 0x8000)
        CFile::Write(pending.data() + at, static_cast<UINT>(std::min<std::size_t>(0x8000, pending.size() - at)));
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    auto* out = static_cast<char*>(lpBuf);
    UINT total = 0;
    while (total < nCount) {
        const int c = nextCharacter();
        if (c < 0)
            break;
        out[total++] = static_cast<char>(c);
    }
    return total;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (!IsOpen())
        throwError(EBADF);
    dropInput();
    const auto* in = static_cast<const char*>(lpBuf);
    for (UINT i = 0; i < nCount; ++i) {
        if (m_text && in[i] == '\n')
            m_output += '\r';
        m_output += in[i];
    }
    if (m_output.size() >= BufferSize)
        writeOutput();
}

void CStdioFile::WriteString(LPCSTR lpsz)
{
    if (lpsz != nullptr)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

BOOL CStdioFile::ReadString(CString& rString)
{
    std::string line;
    int c = nextCharacter();
    if (c < 0) {
        rString.Empty();
        return FALSE;
    }
    for (; c >= 0 && c != '\n'; c = nextCharacter())
        line += static_cast<char>(c);
    rString = CString(std::string_view(line));
    return TRUE;
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax)
{
    if (lpsz == nullptr || nMax == 0)
        return nullptr;
    UINT length = 0;
    while (length + 1 < nMax) {
        const int c = nextCharacter();
        if (c < 0)
            break;
        lpsz[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    lpsz[length] = '\0';
    return length > 0 ? lpsz : nullptr;
}

LONG CStdioFile::Seek(LONG lOff, UINT nFrom)
{
    writeOutput();
    if (nFrom == current)
        lOff -= static_cast<LONG>(m_input.size() - m_inputAt);
    m_input.clear();
    m_inputAt = 0;
    return CFile::Seek(lOff, nFrom);
}

DWORD CStdioFile::GetLength() const
{
    return std::max<DWORD>(CFile::GetLength(), GetPosition());
}

DWORD CStdioFile::GetPosition() const
{
    return CFile::GetPosition() - static_cast<DWORD>(m_input.size() - m_inputAt) + static_cast<DWORD>(m_output.size());
}

void CStdioFile::Flush()
{
    writeOutput();
}

void CStdioFile::Close()
{
    if (!IsOpen())
        return;
    try {
        writeOutput();
    } catch (CException*) {
        Abort();
        throw;
    }
    m_input.clear();
    m_inputAt = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_output.clear();
    m_input.clear();
    m_inputAt = 0;
    CFile::Abort();
}
