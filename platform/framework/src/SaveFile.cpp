#include "SaveFile.h"

#include "base/Result.h"
#include "dos/DosPath.h"
#include "dos/dos.h"
#include "kernel/CException.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::framework {
namespace {

constexpr int kMaxTemporaries = 1000;

// The file a write through path changes: symbolic links followed, the last
// one too when it dangles (the save then creates the file it names).
platform::base::Result<std::string> followLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return platform::base::Error(errno);
        if (static_cast<std::size_t>(length) == target.size())
            return platform::base::Error(ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : path.substr(0, path.rfind('/') + 1) + target;
    }
    return platform::base::Error(ELOOP);
}

std::string directoryOf(const std::string& path)
{
    const std::size_t cut = path.rfind('/');
    return cut == 0 ? "/" : path.substr(0, cut);
}

// Whether name is base followed by ".~" and the number of a temporary file.
bool isTemporaryName(std::string_view name, std::string_view base)
{
    if (name.size() <= base.size() + 2 || name.substr(0, base.size()) != base || name.substr(base.size(), 2) != ".~")
        return false;
    const std::string_view number = name.substr(base.size() + 2);
    if (number.size() > 3 || (number.size() > 1 && number.front() == '0'))
        return false;
    for (char c : number) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

void fail(CFileException& fe, int error, const std::string& dosPath)
{
    fe.m_cause = CFileException::OsErrorToException(error);
    fe.m_lOsError = error;
    fe.m_strFileName = dosPath.c_str();
}

} // namespace

SaveFile::SaveFile(const char* dosPath) : m_dosTarget(dosPath) {}

SaveFile::~SaveFile()
{
    discard();
}

bool SaveFile::open(CFileException& fe)
{
    // Renaming over a read-only file would succeed: refuse it as writing it would.
    if (_access(m_dosTarget.c_str(), _ACCESS_EXISTS) == 0 && _access(m_dosTarget.c_str(), _ACCESS_WRITE) != 0) {
        fail(fe, EACCES, m_dosTarget);
        return false;
    }
    const auto location = platform::dos::resolveDosPath(m_dosTarget);
    if (!location) {
        fail(fe, location.error().code, m_dosTarget);
        return false;
    }
    const auto target = followLinks(location->linuxPath);
    if (!target) {
        fail(fe, target.error().code, m_dosTarget);
        return false;
    }
    m_target = target.value();
    for (int n = 0; n < kMaxTemporaries; ++n) {
        const std::string candidate = m_target + ".~" + std::to_string(n);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            fail(fe, errno, m_dosTarget);
            return false;
        }
        m_temporary = candidate;
        // Locked while it is written, so that another save's clean-up leaves
        // it alone; the new file keeps the permissions of the one it replaces.
        struct stat old;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0
            || (::stat(m_target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)) {
            const int error = errno;
            ::close(fd);
            discard();
            fail(fe, error, m_dosTarget);
            return false;
        }
        m_file.emplace(fd);
        return true;
    }
    fail(fe, EMFILE, m_dosTarget);
    return false;
}

void SaveFile::commit()
{
    // The data reaches the disk before the new file replaces the old one.
    m_file->Flush();
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        CFileException::ThrowOsError(errno, m_dosTarget.c_str());
    m_temporary.clear();
    // Its data is on the disk already: nothing is left to report on closing.
    m_file.reset();
    const int directory = ::open(directoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);  // the rename itself
        ::close(directory);
    }
    removeLeftovers();
}

void SaveFile::discard()
{
    m_file.reset();
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

void SaveFile::removeLeftovers() const
{
    const int directory = ::open(directoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return;
    DIR* listing = ::fdopendir(directory);
    if (listing == nullptr) {
        ::close(directory);
        return;
    }
    const std::string base = m_target.substr(m_target.rfind('/') + 1);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name, base))
            continue;
        // Only a file that no save is writing any more.
        const int fd = ::openat(directory, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(directory, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

} // namespace platform::framework
