#include "base/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::base {
namespace {

// Numbers run from 0 to 999, which is why isTemporaryName accepts at most three digits. The two
// limits must change together.
constexpr int kMaxTemporaries = 1000;

std::string directoryOf(const std::string& path)
{
    // "/etc/a" gives "/etc", "/a" gives "/", and a bare "a" gives ".".
    const std::size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

std::string nameOf(const std::string& path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

std::string temporaryName(const std::string& path, int number)
{
    return path + ".~" + std::to_string(number);
}

// Whether name is base followed by ".~" and the number of a temporary file.
bool isTemporaryName(std::string_view name, std::string_view base)
{
    // The size test demands at least one character after ".~", so number is never empty below.
    if (name.size() <= base.size() + 2 || name.substr(0, base.size()) != base || name.substr(base.size(), 2) != ".~")
        return false;
    const std::string_view number = name.substr(base.size() + 2);
    // Accepts just what temporaryName can produce: for base "a.ini", "a.ini.~7" matches, while
    // "a.ini.~07" and "a.ini.~1000" do not.
    if (number.size() > 3 || (number.size() > 1 && number.front() == '0'))
        return false;
    for (char c : number) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

void syncDirectory(const std::string& path)
{
    // Errors are ignored: the rename has already happened by now, so the old file could not be
    // kept anyway.
    const int directory = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

} // namespace

int createUnnamedFile(const std::string& directory, mode_t mode)
{
    // Naming it later goes through /proc.
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0 && (errno == EISDIR || errno == EINVAL))
        errno = EOPNOTSUPP; // a kernel or file system without unnamed files
    return fd;
}

Result<void> linkUnnamedFile(int fd, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // The /proc entry is itself a symbolic link; AT_SYMLINK_FOLLOW makes the call link the open
    // file behind it.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return Error(errno);
    return {};
}

Result<std::string> followLinks(std::string path)
{
    // Bounds the walk, so a cycle of links ends in ELOOP. Only the last component is resolved
    // here; links among the directories are left to the system.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        // A path that cannot be examined is returned as it stands, which covers a file yet to be
        // created.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return Error(errno);
        // readlink does not report truncation, so a completely filled buffer counts as too long.
        if (static_cast<std::size_t>(length) == target.size())
            return Error(ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        const std::size_t cut = path.rfind('/');
        // A relative target is relative to the link's own directory: "/a/link" pointing to "b"
        // becomes "/a/b".
        path = target.front() == '/' || cut == std::string::npos ? target : path.substr(0, cut + 1) + target;
    }
    return Error(ELOOP);
}

Result<AtomicFile> AtomicFile::create(const std::string& path, mode_t mode)
{
    struct stat old;
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    int fd = createUnnamedFile(directoryOf(path), mode);
    std::string temporary;
    // Only a lack of support for unnamed files leads to the named fallback; other errors, such as
    // a missing directory, end here.
    if (fd < 0 && errno != EOPNOTSUPP)
        return Error(errno);
    for (int n = 0; fd < 0 && n < kMaxTemporaries; ++n) {
        temporary = temporaryName(path, n);
        // O_EXCL makes each number belong to one writer; a name already taken moves on to the
        // next.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return Error(errno);
    }
    if (fd < 0)
        return Error(EEXIST);
    // Takes ownership before the steps that can fail, so their early return closes the descriptor
    // and deletes a named temporary.
    AtomicFile file(path, fd, temporary);
    // Locked while it is pending, so that removeLeftovers leaves it alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (replacing && ::fchmod(fd, old.st_mode & 07777) != 0))
        return Error(errno);
    return file;
}

AtomicFile::AtomicFile(std::string path, int fd, std::string temporary)
    : m_path(std::move(path))
    , m_fd(fd)
    , m_temporary(std::move(temporary))
{
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_fd(other.m_fd)
    , m_temporary(std::move(other.m_temporary))
{
    other.m_fd = -1;
    other.m_temporary.clear();
}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept
{
    if (this != &other) {
        // Drops this object's own pending file first, or its descriptor and temporary would be
        // left behind.
        discard();
        m_path = std::move(other.m_path);
        m_fd = other.m_fd;
        m_temporary = std::move(other.m_temporary);
        other.m_fd = -1;
        other.m_temporary.clear();
    }
    return *this;
}

AtomicFile::~AtomicFile()
{
    discard();
}

Result<void> AtomicFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(m_fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        // A write may accept only part of the bytes, so the loop goes on with the rest. Zero
        // progress is reported as a full disk rather than retried for ever.
        if (put <= 0)
            return Error(put < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return {};
}

// Gives the unnamed file a temporary name beside its place: there is no
// call that links a file over an existing one, so it is renamed from there.
Result<void> AtomicFile::nameTemporary()
{
    for (int n = 0; n < kMaxTemporaries; ++n) {
        const std::string candidate = temporaryName(m_path, n);
        const auto linked = linkUnnamedFile(m_fd, candidate);
        if (linked) {
            // Recorded at once, so that discard can unlink the name if the rename then fails.
            m_temporary = candidate;
            return {};
        }
        if (linked.error().code != EEXIST)
            return linked;
    }
    return Error(EEXIST);
}

Result<void> AtomicFile::commit()
{
    Result<void> done;
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        done = Error(errno);
    else if (m_temporary.empty())
        done = nameTemporary();
    if (done && ::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        done = Error(errno);
    if (!done) {
        discard();
        return done;
    }
    m_temporary.clear();
    ::close(m_fd); // its data is on the disk already
    m_fd = -1;
    syncDirectory(m_path); // the rename itself
    removeLeftovers(m_path);
    return {};
}

void AtomicFile::discard()
{
    // Unlinked while the lock is still held. Calling this again is harmless, since both fields are
    // reset.
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

Result<void> replaceFile(const std::string& path, std::string_view text, mode_t mode)
{
    const std::string target = TRY(followLinks(path));
    AtomicFile file = TRY(AtomicFile::create(target, mode));
    TRY(file.write(text));
    return file.commit();
}

void removeLeftovers(const std::string& path)
{
    const int directory = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return;
    // On success the listing owns the descriptor and closedir closes it, so it is closed by hand
    // only when this fails.
    DIR* listing = ::fdopendir(directory);
    if (listing == nullptr) {
        ::close(directory);
        return;
    }
    const std::string base = nameOf(path);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name, base))
            continue;
        // Only a file that no writer holds any more.
        const int fd = ::openat(directory, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        // A writer's lock makes the non-blocking flock fail, and its file stays.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(directory, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

} // namespace platform::base
