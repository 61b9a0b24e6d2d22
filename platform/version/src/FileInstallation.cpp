#include "FileInstallation.h"

#include "DiskManifest.h"
#include "DosNames.h"
#include "FileBytes.h"
#include "FileInUse.h"
#include "VersionComparison.h"
#include "dos/DosPath.h"
#include "base/AtomicFile.h"
#include "base/FileOpening.h"
#include "base/ascii.h"
#include "dos/dos.h"
#include "kernel/profile.h"
#include "version/InstallFault.h"
#include "version/VersionBlockReader.h"
#include "version/ver.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform::version {
namespace {

// An errno value that writeAll reports instead of writing; shared by the whole process and in
// force until it is set back to 0.
std::atomic<int> g_writeFault { 0 };

constexpr std::string_view kTemporaryPrefix = "VER";
constexpr std::string_view kTemporarySuffix = ".TMP";
constexpr std::size_t kTemporaryLetters = 5;
constexpr int kTemporaryAttempts = 100;

// The bit of a physical failure's cause, 0 when errno names none.
DWORD causeOf(int error)
{
    switch (error) {
    case EROFS:
        return VIF_WRITEPROT;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return VIF_OUTOFSPACE;
    case EACCES:
    case EPERM:
        return VIF_ACCESSVIOLATION;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return VIF_SHARINGVIOLATION;
    case ENOMEM:
        return VIF_OUTOFMEMORY;
    default:
        return 0;
    }
}

std::string randomTemporaryName()
{
    static constexpr char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device random;
    // The bounds are inclusive: 36 characters and the NUL make sizeof 37, so the last index is 35.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name(kTemporaryPrefix);
    for (std::size_t i = 0; i < kTemporaryLetters; ++i)
        name += kLetters[pick(random)];
    return name += kTemporarySuffix;
}

std::string directoryOf(const std::string& linuxPath)
{
    const std::size_t slash = linuxPath.rfind('/');
    return slash == 0 ? "/" : linuxPath.substr(0, slash);
}

std::string lastName(const std::string& linuxPath)
{
    return linuxPath.substr(linuxPath.rfind('/') + 1);
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    // Device and inode decide, so two spellings of one path match; a path that cannot be examined
    // matches nothing.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

bool writeAll(int fd, const std::vector<BYTE>& bytes, int& error)
{
    if (const int fault = g_writeFault.load()) {
        error = fault;
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            error = errno;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

void setInstallWriteFault(int error)
{
    g_writeFault.store(error);
}

FileInstallation::FileInstallation(Request request)
    : m_request(std::move(request))
{
}

FileInstallation::~FileInstallation()
{
    if (m_temporaryLock >= 0)
        ::close(m_temporaryLock);
}

bool FileInstallation::isTemporaryName(std::string_view name)
{
    // 3 + 5 + 4 = 12 characters, as in "VER0A1B2.TMP"; the length check also keeps the substr
    // calls below in range.
    if (name.size() != kTemporaryPrefix.size() + kTemporaryLetters + kTemporarySuffix.size())
        return false;
    if (!base::equalsNoCase(name.substr(0, kTemporaryPrefix.size()), kTemporaryPrefix)
        || !base::equalsNoCase(name.substr(name.size() - kTemporarySuffix.size()), kTemporarySuffix))
        return false;
    for (const char c : name.substr(kTemporaryPrefix.size(), kTemporaryLetters))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

DWORD FileInstallation::run()
{
    if (const DWORD failure = resolve())
        return failure;
    if (const DWORD failure = readSource())
        return failure;
    if (m_retry) {
        m_temporaryLinux = m_sourceLinux;
    } else {
        if (const DWORD failure = makeTemporaryCopy())
            return failure;
        if (!(m_request.flags & VIFF_FORCEINSTALL)) {
            // Differences keep the copy for a forced retry; an existing copy that cannot be read
            // is a physical failure, so the new one is removed.
            if (const DWORD differences = compareWithExistingCopy())
                return fail(differences & VIF_CANNOTREADDST ? differences : differences | VIF_TEMPFILE);
        }
    }
    if (const DWORD failure = checkDestination())
        return fail(failure);
    if (const DWORD failure = replaceDestination())
        return fail(failure);
    // The rename used this name up; a later discardTemporaryCopy must not unlink whatever may
    // carry it by then.
    m_temporaryLinux.clear();
    return deleteOldCopy();
}

DWORD FileInstallation::resolve()
{
    if (m_request.destName.empty() || m_request.srcName.empty())
        return VIF_CANNOTREADSRC;
    // Asking for the system directory makes it when it is missing, so that
    // a shared file can go there on a fresh system.
    char system[260];
    GetSystemDirectory(system, sizeof system);
    const auto destDir = dos::resolveDosPath(m_request.destDir);
    struct stat info {};
    if (!destDir || !destDir->exists() || ::stat(destDir->linuxPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return VIF_CANNOTCREATE;
    m_destDirLinux = destDir->linuxPath;
    const auto dest = dos::resolveDosPath(joinDosPath(m_request.destDir, m_request.destName));
    if (!dest)
        return VIF_CANNOTCREATE;
    m_destLinux = dest->linuxPath;

    const auto source = dos::resolveDosPath(joinDosPath(m_request.srcDir, m_request.srcName));
    if (!source || !source->exists())
        return VIF_CANNOTREADSRC;
    m_sourceLinux = source->linuxPath;

    if (!m_request.curDir.empty()) {
        // The old copy is looked up under the destination name, not the source name; when it is
        // missing, m_curLinux stays empty.
        const auto current = dos::resolveDosPath(joinDosPath(m_request.curDir, m_request.destName));
        if (current && current->exists())
            m_curLinux = current->linuxPath;
    }

    // Only a forced call whose source has a temporary name and lies in the destination directory
    // is a retry; the directories are compared as files because their paths may be spelled
    // differently.
    m_retry = (m_request.flags & VIFF_FORCEINSTALL) && isTemporaryName(m_request.srcName)
        && sameFile(directoryOf(m_sourceLinux), m_destDirLinux);
    return 0;
}

// A source that is not what the disk's manifest says it holds (cut short,
// damaged) cannot be read as the file it stands for.
DWORD FileInstallation::readSource()
{
    const auto fd = base::openRegularFile(m_sourceLinux);
    if (!fd)
        return VIF_CANNOTREADSRC;
    auto bytes = ::fstat(fd.value(), &m_sourceInfo) == 0 ? readAll(fd.value())
                                                         : base::Result<std::vector<BYTE>>(base::Error(errno));
    ::close(fd.value());
    if (!bytes)
        return VIF_CANNOTREADSRC | (bytes.error().code == ENOMEM ? VIF_OUTOFMEMORY : 0);
    m_sourceBytes = std::move(bytes).value();
    if (!m_retry && !matchesManifest(directoryOf(m_sourceLinux), lastName(m_sourceLinux), m_sourceBytes))
        return VIF_CANNOTREADSRC;
    return 0;
}

DWORD FileInstallation::compareWithExistingCopy()
{
    std::string existing;
    struct stat info {};
    if (m_curLinux)
        existing = *m_curLinux;
    else if (::stat(m_destLinux.c_str(), &info) == 0)
        existing = m_destLinux;
    else
        return 0;
    const auto oldBytes = readFile(existing);
    if (!oldBytes)
        return VIF_CANNOTREADDST;
    const auto newBlock = findVersionBlock(m_sourceBytes);
    const auto oldBlock = findVersionBlock(oldBytes.value());
    // With a block missing on either side there is nothing to compare, and the installation goes
    // on.
    if (!newBlock || !oldBlock)
        return 0;
    return compareVersionBlocks(*newBlock, *oldBlock);
}

DWORD FileInstallation::makeTemporaryCopy()
{
    // Writable by the user, so that a later installation may replace it;
    // the program's execute bits travel with it.
    const mode_t mode = (m_sourceInfo.st_mode & 0777) | S_IWUSR;
    // Without a name until it is whole, where the file system allows: an
    // installer killed while it copies leaves nothing behind.
    removeLeftTemporaryCopies();
    int fd = base::createUnnamedFile(m_destDirLinux, mode);
    if (fd < 0 && errno != EOPNOTSUPP)
        return creationFailure(errno);
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        fd = createNamedTemporary(mode);
        if (fd < 0)
            return creationFailure(errno);
    }
    // Locked until this run ends, so that another run's sweep leaves it.
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_temporaryLock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);

    int error = 0;
    bool written = writeAll(fd, m_sourceBytes, error);
    if (written && ::fsync(fd) != 0) {
        error = errno;
        written = false;
    }
    if (written && unnamed && !nameTemporaryCopy(fd)) {
        error = errno;
        written = false;
    }
    if (::close(fd) != 0 && written) {
        error = errno;
        written = false;
    }
    if (!written)
        return fail(VIF_CANNOTCREATE | causeOf(error));
    return 0;
}

// Where nothing of the name exists yet, no preexisting file is protected or
// refused: the copy simply cannot be made (a directory on a read-only
// medium, or one the user may not write).
DWORD FileInstallation::creationFailure(int error) const
{
    struct stat info {};
    const bool replacing = ::lstat(m_destLinux.c_str(), &info) == 0;
    const DWORD cause = causeOf(error);
    return VIF_CANNOTCREATE | (replacing ? cause : cause & ~(VIF_WRITEPROT | VIF_ACCESSVIOLATION));
}

// Copies that a run killed between its copy and its rename left behind: our
// names, regular files of this user that no run holds locked.
void FileInstallation::removeLeftTemporaryCopies() const
{
    const int directory = ::open(m_destDirLinux.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return;
    DIR* listing = ::fdopendir(directory);
    if (listing == nullptr) {
        ::close(directory);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        const int fd = ::openat(directory, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(directory, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

int FileInstallation::createNamedTemporary(mode_t mode)
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const std::string name = randomTemporaryName();
        // O_EXCL refuses a name that exists, so no other file is overwritten and a new name is
        // tried.
        const int fd = ::open((m_destDirLinux + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            m_temporaryLinux = m_destDirLinux + "/" + name;
            m_leftName = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool FileInstallation::nameTemporaryCopy(int fd)
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const std::string name = randomTemporaryName();
        const auto linked = base::linkUnnamedFile(fd, m_destDirLinux + "/" + name);
        if (linked) {
            m_temporaryLinux = m_destDirLinux + "/" + name;
            m_leftName = name;
            return true;
        }
        if (linked.error().code != EEXIST) {
            // makeTemporaryCopy reads errno, so the code from the result is moved there.
            errno = linked.error().code;
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

DWORD FileInstallation::checkDestination() const
{
    struct stat info {};
    if (::stat(m_destLinux.c_str(), &info) != 0)
        return 0;
    if (S_ISDIR(info.st_mode))
        return VIF_CANNOTDELETE;
    // rename needs write permission on the directory, not on the file, so a write-protected
    // destination has to be caught here.
    if (::access(m_destLinux.c_str(), W_OK) != 0)
        return VIF_WRITEPROT | (errno == EACCES || errno == EROFS ? 0 : VIF_CANNOTDELETE);
    // rename would also succeed over a running program.
    if (isFileInUse(info))
        return VIF_FILEINUSE;
    return 0;
}

DWORD FileInstallation::replaceDestination()
{
    // A program of ours that holds the file with a share mode holds its
    // advisory lock; the lock is kept until the name is replaced.
    const int locked = ::open(m_destLinux.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (locked >= 0 && ::flock(locked, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(locked);
        return error == EWOULDBLOCK ? VIF_SHARINGVIOLATION : VIF_CANNOTDELETE | causeOf(error);
    }
    const int renamed = ::rename(m_temporaryLinux.c_str(), m_destLinux.c_str());
    const int error = errno;
    if (locked >= 0)
        ::close(locked);
    if (renamed != 0)
        return (error == EISDIR || error == ENOTEMPTY ? VIF_CANNOTDELETE : VIF_CANNOTRENAME) | causeOf(error);

    const int directory = ::open(m_destDirLinux.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    m_leftName.clear();
    return 0;
}

DWORD FileInstallation::deleteOldCopy() const
{
    // The destination already names the new file here: if the old copy's path is another way to
    // it, unlinking would delete what was just installed.
    if ((m_request.flags & VIFF_DONTDELETEOLD) || !m_curLinux || sameFile(*m_curLinux, m_destLinux))
        return 0;
    return ::unlink(m_curLinux->c_str()) == 0 ? 0 : VIF_CANNOTDELETECUR;
}

// A fresh temporary copy is removed on a failure unless the result hands
// it to the caller; a retried one stays where the caller knows it is.
DWORD FileInstallation::fail(DWORD bits)
{
    if (m_retry)
        return bits | VIF_TEMPFILE;
    if (!(bits & VIF_TEMPFILE))
        discardTemporaryCopy();
    return bits;
}

void FileInstallation::discardTemporaryCopy()
{
    // In a retry the path is the caller's own source file. Clearing the names makes a second call
    // do nothing.
    if (!m_retry && !m_temporaryLinux.empty())
        ::unlink(m_temporaryLinux.c_str());
    m_temporaryLinux.clear();
    m_leftName.clear();
}

} // namespace platform::version
