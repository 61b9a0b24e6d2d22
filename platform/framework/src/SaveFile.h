// Saving without losing the old file: the document is written to a new file
// beside the file the target names (through symbolic links, which stay), and
// that file replaces it only when all of it was written and is on the disk
// (see base/AtomicFile.h). Until then, or after a failure, the old file is
// untouched.
#pragma once

#include "base/AtomicFile.h"
#include "afx/CFile.h"

#include <optional>
#include <string>

namespace platform::framework {

class SaveFile {
public:
    explicit SaveFile(const char* dosPath);
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Creates the new file; fails as access denied when the target exists
    // and is read-only.
    bool open(CFileException& fe);
    // The new file, while it is open.
    CFile& file() { return *m_file; }
    // Puts the written file in the target's place; throws the framework's
    // file exception when it cannot.
    void commit();
    // Removes the new file, if any.
    void discard();

private:
    std::string m_dosTarget;
    std::optional<platform::base::AtomicFile> m_new;
    std::optional<CFile> m_file; // writes into m_new
};

// Removes what saves of the file at dosPath that were killed before they
// finished left beside it.
void removeSaveLeftovers(const char* dosPath);

} // namespace platform::framework
