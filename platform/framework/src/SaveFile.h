// Saving without losing the old file: the document is written to a new file
// beside the file the target names (through symbolic links, which stay),
// and that file replaces it (one rename) only when all of it was written and
// is on the disk. Until then, or after a failure, the old file is untouched.
// A hard link to the old file keeps the old contents: writing into the file
// itself could not keep it whole when the save fails half way.
//
// The new file is named after the file it replaces with ".~" and a number;
// those a save killed before its rename left are removed by the next save
// that succeeds.
#pragma once

#include "kernel/CFile.h"

#include <optional>
#include <string>

namespace platform::framework {

class SaveFile {
public:
    explicit SaveFile(const char* dosPath);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Creates the new file under a name no file has yet; fails as access
    // denied when the target exists and is read-only.
    bool open(CFileException& fe);
    // The new file, while it is open.
    CFile& file() { return *m_file; }
    // Puts the written file in the target's place; throws the framework's
    // file exception when it cannot.
    void commit();
    // Removes the new file, if any.
    void discard();

private:
    void removeLeftovers() const;

    std::string m_dosTarget;
    std::string m_target;     // Linux path of the file to replace, links followed
    std::string m_temporary;  // Linux path; empty when there is none (any more)
    std::optional<CFile> m_file;
};

} // namespace platform::framework
