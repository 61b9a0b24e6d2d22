#include "afx/CArchive.h"

#include <algorithm>

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* /*lpBuf*/)
    : m_pFile(pFile)
    , m_nMode(nMode)
    , m_bufferSize(nBufSize > 0 ? static_cast<std::size_t>(nBufSize) : 4096)
{
}

CArchive::~CArchive()
{
    if (m_pFile == nullptr || (m_nMode & bNoFlushOnDelete))
        return;
    try {
        Flush();
    } catch (CException* e) {
        // Nothing can report it here; Close is the call that does.
        e->Delete();
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (m_pFile == nullptr)
        AfxThrowArchiveException(CArchiveException::generic);
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile->GetFilePath());
    return nMax == 0 ? 0 : m_pFile->Read(lpBuf, nMax);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (m_pFile == nullptr)
        AfxThrowArchiveException(CArchiveException::generic);
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly, m_pFile->GetFilePath());
    m_buffer.append(static_cast<const char*>(lpBuf), nMax);
    if (m_buffer.size() >= m_bufferSize)
        Flush();
}

void CArchive::Flush()
{
    if (m_pFile == nullptr || IsLoading() || m_buffer.empty())
        return;
    const std::string pending = std::move(m_buffer);
    m_buffer.clear();
    // In pieces a 16-bit count can carry.
    for (std::size_t at = 0; at < pending.size(); at += 0x8000)
        m_pFile->Write(pending.data() + at, static_cast<UINT>(std::min<std::size_t>(0x8000, pending.size() - at)));
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_buffer.clear();
    m_pFile = nullptr;
}
