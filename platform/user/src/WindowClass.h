// Registered window classes, and the built-in ones (controls and dialogs).
#pragma once

#include "user/qtbridge.h"
#include "user/types.h"

#include <string>

namespace platform::user {

enum class ClassKind { Custom, Button, Static, Edit, ListBox, ComboBox, Dialog };

class WindowClass {
public:
    std::string name;
    WNDCLASS wc {};
    ClassKind kind = ClassKind::Custom;
    ATOM atom = 0;
    WidgetFactory widgetFactory;
};

// Looks a class up by name (case-insensitive): first one registered for the
// instance, then a global one. nullptr when unknown.
const WindowClass* findClass(LPCSTR name, HINSTANCE instance);
WindowClass* findClassForUpdate(LPCSTR name, HINSTANCE instance);
// The name of the dialog class.
inline constexpr const char* kDialogClassName = "#32770";

} // namespace platform::user
