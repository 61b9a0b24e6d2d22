#include "SaveFile.h"

#include "dos/DosPath.h"
#include "dos/dos.h"
#include "afx/CException.h"

#include <cerrno>
#include <fcntl.h>

namespace platform::framework {
namespace {

void fail(CFileException& fe, int error, const std::string& dosPath)
{
    fe.m_cause = CFileException::OsErrorToException(error);
    fe.m_lOsError = error;
    fe.m_strFileName = dosPath.c_str();
}

} // namespace

SaveFile::SaveFile(const char* dosPath)
    : m_dosTarget(dosPath)
{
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
    const auto target = platform::base::followLinks(location->linuxPath);
    if (!target) {
        fail(fe, target.error().code, m_dosTarget);
        return false;
    }
    auto created = platform::base::AtomicFile::create(target.value());
    // A duplicate descriptor lets m_file be closed on its own while m_new keeps the one it needs
    // for its commit.
    const int fd = created ? ::fcntl(created->descriptor(), F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0) {
        // When create() succeeded, the failure is fcntl's and errno holds it.
        fail(fe, created ? errno : created.error().code, m_dosTarget);
        return false;
    }
    m_new.emplace(std::move(created).value());
    m_file.emplace(fd);
    return true;
}

void SaveFile::commit()
{
    m_file->Close();
    if (const auto committed = m_new->commit(); !committed)
        CFileException::ThrowOsError(committed.error().code, m_dosTarget.c_str());
    m_new.reset();
}

void removeSaveLeftovers(const char* dosPath)
{
    const auto location = platform::dos::resolveDosPath(dosPath);
    if (!location)
        return;
    if (const auto target = platform::base::followLinks(location->linuxPath))
        platform::base::removeLeftovers(target.value());
}

void SaveFile::discard()
{
    // m_file writes into m_new, so it goes first.
    m_file.reset();
    m_new.reset();
}

} // namespace platform::framework
