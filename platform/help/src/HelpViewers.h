// The open help viewers, one per help file, keyed by the file's host path.
// Closed all at once by HELP_QUIT, when the top-level window that first asked
// for help is destroyed (the program's main window, as it ends) and when the
// application's event loop ends.
#pragma once

#include "HelpViewer.h"

#include <QPointer>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace platform::help {

class HelpViewers {
public:
    static HelpViewers& instance();
    ~HelpViewers();

    // The viewer of that file, created and loaded on first use; a file that
    // changed on disk since is read again.
    HelpViewer& open(const std::filesystem::path& file, const std::string& fileName);
    HelpViewer* find(const std::string& fileName);
    void closeAll();
    // The viewers close when this window is destroyed, unless an earlier
    // one is watched already.
    void closeWith(QWidget* owner);

    const std::map<std::string, std::unique_ptr<HelpViewer>>& viewers() const { return m_viewers; }

private:
    HelpViewers() = default;

    std::map<std::string, std::unique_ptr<HelpViewer>> m_viewers;
    std::map<std::string, std::filesystem::file_time_type> m_stamps; // key -> time of the file read
    bool m_quitHooked = false;
    QPointer<QWidget> m_owner;
};

} // namespace platform::help

namespace platform::help {

// WinHelp on a help file given by its host path; fileName is the name the
// program used, shown when the file cannot be read.
BOOL runHelpCommand(const std::filesystem::path& file, const std::string& fileName, UINT command, DWORD data,
    QWidget* owner = nullptr);

} // namespace platform::help
