#include "afx/CFile.h"

#include "base/FileOpening.h"
#include "dos/DosPath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int linuxFlags(UINT flags)
{
    int result = O_CLOEXEC;
    switch (flags & 0x0003) {
    case CFile::modeWrite:
        result |= O_WRONLY;
        break;
    case CFile::modeReadWrite:
        result |= O_RDWR;
        break;
    default:
        result |= O_RDONLY;
    }
    if (flags & CFile::modeCreate) {
        result |= O_CREAT;
        if (!(flags & CFile::modeNoTruncate))
            result |= O_TRUNC;
    }
    return result;
}

// The advisory lock that stands for the share mode, or 0 for none.
int lockFor(UINT flags)
{
    switch (flags & 0x0070) {
    case CFile::shareExclusive:
    case CFile::shareDenyRead:
        return LOCK_EX;
    case CFile::shareDenyWrite:
        return LOCK_SH;
    default:
        return 0;
    }
}

void setError(CFileException* error, int osError, const CString& path)
{
    if (error == nullptr)
        return;
    error->m_cause = CFileException::OsErrorToException(osError);
    error->m_lOsError = osError;
    error->m_strFileName = path;
}

} // namespace

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::CFile(int hFile)
    : m_fd(hFile)
{
    const int mode = ::fcntl(hFile, F_GETFL);
    m_bWritable = mode >= 0 && (mode & O_ACCMODE) != O_RDONLY;
}

CFile::~CFile()
{
    Abort();
}

std::string CFile::resolve(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_strFilePath = lpszFileName;
    if (lpszFileName == nullptr || *lpszFileName == '\0') {
        setError(pError, ENOENT, m_strFilePath);
        return {};
    }
    auto location = platform::dos::resolveDosPath(lpszFileName);
    if (!location) {
        setError(pError, location.error().code, m_strFilePath);
        return {};
    }
    m_strFilePath = CString(std::string_view(location->dosPath()));
    if (!location->exists() && !(nOpenFlags & modeCreate)) {
        setError(pError, ENOENT, m_strFilePath);
        return {};
    }
    return location->linuxPath;
}

BOOL CFile::OpenOwn(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    Abort();
    const std::string linuxPath = resolve(lpszFileName, nOpenFlags | modeCreate, pError);
    if (linuxPath.empty())
        return FALSE;
    const auto fd = platform::base::openOwnFileForWriting(linuxPath, (nOpenFlags & modeNoTruncate) ? 0 : O_TRUNC);
    if (!fd) {
        setError(pError, fd.error().code == ELOOP ? EACCES : fd.error().code, m_strFilePath);
        return FALSE;
    }
    m_fd = fd.value();
    m_bWritable = true;
    return TRUE;
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    Abort();
    const std::string linuxPath = resolve(lpszFileName, nOpenFlags, pError);
    if (linuxPath.empty())
        return FALSE;
    // Not truncated before the share lock is known to be free; not blocked
    // by a FIFO, which is no file to read or write.
    const int flags = linuxFlags(nOpenFlags);
    m_fd = ::open(linuxPath.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK, 0666);
    if (m_fd < 0) {
        setError(pError, errno, m_strFilePath);
        return FALSE;
    }
    struct stat info;
    if (::fstat(m_fd, &info) == 0 && (S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
        setError(pError, S_ISDIR(info.st_mode) ? EISDIR : EACCES, m_strFilePath);
        return FALSE;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_bWritable = (flags & O_ACCMODE) != O_RDONLY;
    const int lock = lockFor(nOpenFlags);
    if ((lock != 0 && ::flock(m_fd, lock | LOCK_NB) != 0) || ((flags & O_TRUNC) && ::ftruncate(m_fd, 0) != 0)) {
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        setError(pError, error, m_strFilePath);
        return FALSE;
    }
    return TRUE;
}

void CFile::throwError(int error) const
{
    CFileException::ThrowOsError(error, m_strFilePath);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_fd < 0)
        throwError(EBADF);
    UINT total = 0;
    auto* out = static_cast<char*>(lpBuf);
    while (total < nCount) {
        const ssize_t got = ::read(m_fd, out + total, nCount - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throwError(errno);
        if (got == 0)
            break;
        total = static_cast<UINT>(total + got);
    }
    return total;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_fd < 0)
        throwError(EBADF);
    UINT total = 0;
    const auto* in = static_cast<const char*>(lpBuf);
    while (total < nCount) {
        const ssize_t put = ::write(m_fd, in + total, nCount - total);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A descriptor that is not open for writing.
            const int error = put < 0 ? errno : ENOSPC;
            throwError(error == EBADF ? EACCES : error);
        }
        total = static_cast<UINT>(total + put);
    }
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    if (m_fd < 0)
        throwError(EBADF);
    const int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    const off_t position = ::lseek(m_fd, lOff, whence);
    if (position < 0 || position > 0x7FFFFFFF)
        AfxThrowFileException(CFileException::badSeek, position < 0 ? errno : EOVERFLOW, m_strFilePath);
    return static_cast<LONG>(position);
}

DWORD CFile::GetLength() const
{
    struct stat info;
    if (m_fd < 0)
        throwError(EBADF);
    if (::fstat(m_fd, &info) != 0)
        throwError(errno);
    // A file too long to count in 32 bits is at least as long as the largest count.
    return static_cast<DWORD>(std::min<off_t>(info.st_size, 0xFFFFFFFF));
}

DWORD CFile::GetPosition() const
{
    if (m_fd < 0)
        throwError(EBADF);
    const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    if (position < 0)
        throwError(errno);
    return static_cast<DWORD>(position);
}

void CFile::Flush()
{
    // A device or a pipe has nothing to sync (EINVAL).
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL)
        throwError(errno);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    int error = 0;
    if (m_bWritable && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR && error == 0)
        error = errno;
    if (error != 0)
        throwError(error);
}

void CFile::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CString CFile::GetFileName() const
{
    const int cut = m_strFilePath.ReverseFind('\\');
    return cut < 0 ? m_strFilePath : m_strFilePath.Mid(cut + 1);
}
