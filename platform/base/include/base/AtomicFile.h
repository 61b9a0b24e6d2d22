// AtomicFile: a file replaced whole. The new contents go to a new file in
// the directory of the one they replace, reach the disk, and take its place
// in one rename, which is then made durable by syncing the directory. A
// reader sees the old file or the new one, never a part; a failure, or a
// process killed half way, leaves the old file as it was.
//
// The new file has no name while it is written (O_TMPFILE) where the file
// system allows it, so a killed writer leaves nothing behind. Elsewhere, and
// for the instant between naming it and the rename, it is named after the
// file it replaces with ".~" and a number, and locked; removeLeftovers
// deletes such files that no writer holds any more.
//
// A hard link to the old file keeps the old contents: writing into the file
// itself could not keep it whole when the write fails half way.
#pragma once

#include "base/Result.h"

#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::base {

// The file a write through path changes: symbolic links followed, the last
// one too when it dangles (the write then creates the file it names).
Result<std::string> followLinks(std::string path);

class AtomicFile {
public:
    // A new, empty file that will replace path (a path without links: see
    // followLinks). It has the permissions of the file it replaces, or those
    // of a file created with mode when there is none.
    static Result<AtomicFile> create(const std::string& path, mode_t mode = 0666);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // The new file's descriptor, open for writing while the file is pending.
    int descriptor() const { return m_fd; }
    const std::string& path() const { return m_path; }

    Result<void> write(std::string_view bytes);
    // Syncs the new file, puts it in place of the old one and syncs the
    // directory. On failure the old file stays and the new one is gone.
    Result<void> commit();
    // Drops the new file; the old one stays.
    void discard();

private:
    AtomicFile(std::string path, int fd, std::string temporary);
    Result<void> nameTemporary();

    std::string m_path;
    int m_fd = -1;
    std::string m_temporary; // the new file's name; empty while it has none
};

// A new file without a name in directory, open for writing, or -1 (errno
// set; EOPNOTSUPP where the file system or a missing /proc does not allow
// one). Nothing of it is left when the process ends before linkUnnamedFile.
int createUnnamedFile(const std::string& directory, mode_t mode);
// Gives the unnamed file the name path; EEXIST when path exists.
Result<void> linkUnnamedFile(int fd, const std::string& path);

// Writes text as the whole new content of path (links followed).
Result<void> replaceFile(const std::string& path, std::string_view text, mode_t mode = 0666);

// Deletes the temporary files of path that writers killed before their
// rename left behind; files still being written stay.
void removeLeftovers(const std::string& path);

} // namespace platform::base
