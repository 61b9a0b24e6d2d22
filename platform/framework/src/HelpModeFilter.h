// Help mode (Shift+F1): while it is on, the next mouse click on any window of
// the program (menus excepted, so that a menu item can be chosen) does not
// reach the window; the frame is told which window was clicked instead.
#pragma once

#include "kernel/wintypes.h"

#include <QObject>
#include <functional>

namespace platform::framework {

class HelpModeFilter : public QObject {
public:
    using ClickProc = std::function<void(HWND hWndClicked)>;
    explicit HelpModeFilter(ClickProc onClick);
    ~HelpModeFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClickProc m_onClick;
};

} // namespace platform::framework
