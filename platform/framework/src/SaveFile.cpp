#include "SaveFile.h"

#include "dos/DosPath.h"
#include "dos/dos.h"
#include "kernel/CException.h"
#include "kernel/CFile.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace platform::framework {


SaveFile::SaveFile(const char* dosPath) : m_target(dosPath) {}

SaveFile::~SaveFile()
{
    discard();
}

bool SaveFile::openTemporary(CFile& file, CFileException& fe)
{
    // Renaming over a read-only file would succeed: refuse it as writing it would.
    if (_access(m_target.c_str(), _ACCESS_EXISTS) == 0 && _access(m_target.c_str(), _ACCESS_WRITE) != 0) {
        fe.m_cause = CFileException::accessDenied;
        fe.m_strFileName = m_target.c_str();
        return false;
    }
    for (int n = 0; n < 1000; ++n) {
        std::string candidate = m_target + ".~" + std::to_string(n);
        if (_access(candidate.c_str(), _ACCESS_EXISTS) == 0)
            continue;
        if (!file.Open(candidate.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe))
            return false;
        m_temporary = candidate;
        return true;
    }
    fe.m_cause = CFileException::tooManyOpenFiles;
    return false;
}

void SaveFile::commit()
{
    auto target = platform::dos::resolveDosPath(m_target);
    auto temporary = platform::dos::resolveDosPath(m_temporary);
    if (!target || !temporary)
        CFileException::ThrowOsError(!target ? target.error().code : temporary.error().code, m_target.c_str());
    // The new file keeps the permissions of the one it replaces.
    struct stat info;
    if (::stat(target->linuxPath.c_str(), &info) == 0)
        ::chmod(temporary->linuxPath.c_str(), info.st_mode & 07777);
    if (std::rename(temporary->linuxPath.c_str(), target->linuxPath.c_str()) != 0)
        CFileException::ThrowOsError(errno, m_target.c_str());
    m_temporary.clear();
}

void SaveFile::discard()
{
    if (!m_temporary.empty())
        _unlink(m_temporary.c_str());
    m_temporary.clear();
}

} // namespace platform::framework
