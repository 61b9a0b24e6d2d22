#include "help/winhelp.h"

#include "HelpViewers.h"
#include "dos/DosPath.h"
#include "user/qtbridge.h"

#include <QUrl>
#include <QWidget>

namespace platform::help {

BOOL runHelpCommand(const std::filesystem::path& file, const std::string& fileName, UINT command, DWORD data,
    QWidget* owner)
{
    if (command == HELP_QUIT) {
        HelpViewers::instance().closeAll();
        return TRUE;
    }
    if (command != HELP_CONTEXT && command != HELP_INDEX && command != HELP_HELPONHELP)
        return FALSE;

    HelpViewer& viewer = HelpViewers::instance().open(file, fileName);
    if (owner != nullptr) {
        HelpViewers::instance().closeWith(owner->window());
        // The help window is the program's: it shows the program's icon.
        viewer.setWindowIcon(owner->window()->windowIcon());
    }
    if (command == HELP_HELPONHELP) {
        // Needs no help file of its own.
        viewer.showHelpOnHelp();
        return TRUE;
    }
    if (!viewer.hasFile())
        return FALSE;
    if (command == HELP_CONTEXT)
        viewer.showContext(data);
    else
        viewer.showContents();
    return TRUE;
}

} // namespace platform::help

BOOL WinHelp(HWND hWnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData)
{
    const std::string fileName = lpszHelpFile != nullptr ? lpszHelpFile : "";
    const auto location = platform::dos::resolveDosPath(fileName);
    const std::filesystem::path file = location ? std::filesystem::path(location->linuxPath) : std::filesystem::path();
    return platform::help::runHelpCommand(file, fileName, fuCommand, dwData, platform::user::widgetOf(hWnd));
}
