#include "help/winhelp.h"

#include "HelpViewerSet.h"
#include "dos/DosPath.h"
#include "user/qtbridge.h"
#include "user/window.h"

#include <QWidget>

namespace platform::help {

BOOL runHelpCommand(
    const std::filesystem::path& file, const std::string& fileName, UINT command, DWORD data, QWidget* owner)
{
    if (command == HELP_QUIT) {
        HelpViewerSet::closeAll();
        return TRUE;
    }
    if (command != HELP_CONTEXT && command != HELP_INDEX && command != HELP_HELPONHELP)
        return FALSE;
    if (owner == nullptr)
        return FALSE;

    QWidget& window = *owner->window();
    HelpViewer& viewer = HelpViewerSet::of(window).open(file, fileName);
    // The help window is the program's: it shows the program's icon.
    viewer.setWindowIcon(window.windowIcon());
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
    // Help belongs to the window at the top of the owner chain: a dialog's
    // help stays open when the dialog ends, and closes with the main window.
    HWND hWndTop = hWnd;
    for (HWND hWndUp = ::GetParent(hWndTop); hWndUp != 0; hWndUp = ::GetParent(hWndUp))
        hWndTop = hWndUp;
    return platform::help::runHelpCommand(file, fileName, fuCommand, dwData, platform::user::widgetOf(hWndTop));
}
