// What screen readers are told of our windows, through Qt's accessibility:
// the roles the platform's own windows and controls have (main windows are
// frames, dialogs dialogs, message boxes alerts, group boxes groupings that
// hold their controls), and the names and labels of controls that have no
// text of their own. GUI thread only.
#pragma once

#include "kernel/wintypes.h"

class QWidget;

namespace platform::user {

// Installs the interfaces for our windows; once, before the first window.
void installAccessibility();

// Drops the interface Qt made for a window's widget before it was tagged
// with its window, so that the one made next is ours.
void exposeWidget(QWidget* widget);

// Names each edit, list box and combo box among parent's children after the
// static text that stands before it in their order (the template's), and
// makes that static its label. Run again when a static's text changes.
void labelControls(HWND parent);

} // namespace platform::user
