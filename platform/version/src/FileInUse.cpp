/*
 * Answers whether a file is in use by walking the numeric directories of /proc and comparing
 * device and inode numbers, so the file is recognised under whatever path a process opened it. The
 * walk stops at the first match; a process whose entries cannot be read counts as not using the
 * file.
 */
#include "FileInUse.h"

#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/sysmacros.h>

namespace platform::version {
namespace {

bool isProcessDirectory(const char* name)
{
    if (*name == '\0')
        return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c)))
            return false;
    return true;
}

bool isProgramOf(const std::string& process, const struct stat& file)
{
    struct stat program {};
    return ::stat((process + "/exe").c_str(), &program) == 0 && program.st_dev == file.st_dev
        && program.st_ino == file.st_ino;
}

// A line of /proc/PID/maps: "start-end perms offset major:minor inode path".
bool isMappedBy(const std::string& process, const struct stat& file)
{
    std::ifstream maps(process + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long long inode = 0;
        // Device numbers are hexadecimal and the inode is decimal: "fd:01 1234" gives major 253,
        // minor 1 and inode 1234. Anonymous mappings have inode 0 and are skipped.
        if (std::sscanf(line.c_str(), "%*s %*s %*s %x:%x %llu", &major, &minor, &inode) != 3 || inode == 0)
            continue;
        if (inode == file.st_ino && ::makedev(major, minor) == file.st_dev)
            return true;
    }
    return false;
}

} // namespace

bool isFileInUse(const struct stat& file)
{
    DIR* processes = ::opendir("/proc");
    // Without /proc nothing can be found out, and the answer is "not in use".
    if (processes == nullptr)
        return false;
    bool inUse = false;
    while (const dirent* entry = ::readdir(processes)) {
        if (!isProcessDirectory(entry->d_name))
            continue;
        const std::string process = std::string("/proc/") + entry->d_name;
        if (isProgramOf(process, file) || isMappedBy(process, file)) {
            inUse = true;
            break;
        }
    }
    ::closedir(processes);
    return inUse;
}

} // namespace platform::version
