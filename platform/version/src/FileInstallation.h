// One VerInstallFile: the new file is copied into the destination directory
// under a unique temporary name, compared with the copy it would replace,
// and renamed over the destination in one step. A run that is stopped or
// killed leaves at most the temporary file, never a half-written
// destination.
#pragma once

#include "kernel/wintypes.h"

#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform::version {

class FileInstallation {
public:
    struct Request {
        UINT flags = 0;
        std::string srcName;
        std::string destName;
        std::string srcDir;
        std::string destDir;
        std::string curDir;
    };

    explicit FileInstallation(Request request);
    ~FileInstallation();
    FileInstallation(const FileInstallation&) = delete;
    FileInstallation& operator=(const FileInstallation&) = delete;

    // The VIF_ result bits; 0 when the file was installed.
    DWORD run();

    // The name of the temporary copy that this run left behind
    // (VIF_TEMPFILE), empty when it made none.
    const std::string& leftTemporaryName() const { return m_leftName; }
    // Removes the copy that this run left behind.
    void discardTemporaryCopy();

    // The unique names of temporary copies: "VER" five letters or digits ".TMP".
    static bool isTemporaryName(std::string_view name);

private:
    DWORD resolve();
    DWORD readSource();
    DWORD compareWithExistingCopy();
    DWORD makeTemporaryCopy();
    DWORD creationFailure(int error) const;
    void removeLeftTemporaryCopies() const;
    // A temporary copy under a new name, or -1 (errno set).
    int createNamedTemporary(mode_t mode);
    // Names an unnamed copy; false (errno set) when it cannot.
    bool nameTemporaryCopy(int fd);
    DWORD checkDestination() const;
    DWORD replaceDestination();
    DWORD deleteOldCopy() const;
    DWORD fail(DWORD bits);

    Request m_request;
    bool m_retry = false; // the source is a temporary copy in the destination directory
    std::string m_destDirLinux;
    std::string m_destLinux;
    std::string m_sourceLinux;
    std::optional<std::string> m_curLinux;
    struct stat m_sourceInfo {};
    std::vector<BYTE> m_sourceBytes;
    std::string m_temporaryLinux; // the copy being installed
    std::string m_leftName;
    int m_temporaryLock = -1; // holds the copy's lock while this run lasts
};

} // namespace platform::version
