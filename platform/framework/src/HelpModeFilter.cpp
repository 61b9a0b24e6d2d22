#include "HelpModeFilter.h"

#include "user/qtbridge.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>

namespace platform::framework {

HelpModeFilter::HelpModeFilter(ClickProc onClick)
    : m_onClick(std::move(onClick))
{
    qApp->installEventFilter(this);
}

HelpModeFilter::~HelpModeFilter()
{
    qApp->removeEventFilter(this);
}

bool HelpModeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || qobject_cast<QMenu*>(widget) != nullptr || qobject_cast<QMenuBar*>(widget) != nullptr)
        return false;
    // The deepest widget under the mouse gets the event first; the click
    // belongs to its window.
    HWND hWnd = platform::user::windowFromWidget(widget);
    ClickProc onClick = m_onClick; // the call may end help mode and delete this filter
    onClick(hWnd);
    return true;
}

} // namespace platform::framework
