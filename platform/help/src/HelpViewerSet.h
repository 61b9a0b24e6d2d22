// The set of help viewers of a program window, one per help file, keyed by
// the file's host path. They belong to the window at the top of the owner chain
// of the window that asks for help (the main window, for help asked from one
// of its dialogs): a child object of that window's widget, so they close when
// the window is destroyed, which is before the application object goes. The
// help windows themselves are top-level windows of their own, so that a
// modal dialog of the program leaves them usable. GUI thread only.
#pragma once

#include "HelpViewer.h"

#include <QObject>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::help {

class HelpViewerSet : public QObject {
public:
    // The viewers of that window, made on its first request for help.
    static HelpViewerSet& of(QWidget& window);
    // The viewers of every window of the program.
    static std::vector<HelpViewerSet*> all();
    // Closes every help window of the program.
    static void closeAll();

    // The viewer of that file, created and loaded on first use; a file that
    // changed on disk since is read again.
    HelpViewer& open(const std::filesystem::path& file, const std::string& fileName);
    HelpViewer* find(const std::string& fileName);

    const std::map<std::string, std::unique_ptr<HelpViewer>>& viewers() const { return m_viewers; }

private:
    explicit HelpViewerSet(QWidget& window);

    std::map<std::string, std::unique_ptr<HelpViewer>> m_viewers;
    std::map<std::string, std::filesystem::file_time_type> m_stamps; // key -> time of the file read
};

// WinHelp on a help file given by its host path, for the program window
// owner (the top of the asking window's owner chain); fileName is the name
// the program used, shown when the file cannot be read. Without a window
// only HELP_QUIT succeeds.
BOOL runHelpCommand(
    const std::filesystem::path& file, const std::string& fileName, UINT command, DWORD data, QWidget* owner);

} // namespace platform::help
