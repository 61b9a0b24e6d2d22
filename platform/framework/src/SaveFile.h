// Saving without losing the old file: the document is written to a new file
// beside the target, which replaces the target (one rename) only when all of
// it was written. Until then, or after a failure, the target is untouched.
#pragma once

#include <string>

class CFile;
class CFileException;

namespace platform::framework {

class SaveFile {
public:
    explicit SaveFile(const char* dosPath);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Opens a new file beside the target, under a name no file has yet;
    // fails as access denied when the target exists and is read-only.
    bool openTemporary(CFile& file, CFileException& fe);
    // Puts the closed temporary file in the target's place; throws the
    // framework's file exception when it cannot.
    void commit();
    // Removes the temporary file, if any.
    void discard();

    const std::string& temporaryPath() const { return m_temporary; }

private:
    std::string m_target;     // DOS paths
    std::string m_temporary;  // empty when there is none (any more)
};

} // namespace platform::framework
