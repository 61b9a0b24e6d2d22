/*
 * Keeps the process-wide table of window classes and answers lookups by name. The table is built
 * on first use with the control and dialog classes at its front, and RegisterClass appends the
 * program's own after them. Registering a class and attaching a widget factory both go through
 * findClassForUpdate(), so its matching rule decides what counts as a duplicate. Entries are not
 * removed, and callers get pointers straight into the table.
 */
#include "WindowClass.h"

#include "Control.h"
#include "user/dialog.h"

#include "base/ascii.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <list>

namespace platform::user {
namespace {

// Class atoms are of the string-atom range, as on the original platform.
constexpr ATOM kFirstClassAtom = 0xC000;

LRESULT dialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProc(hwnd, message, wParam, lParam);
}

// Classes live as long as the program; a list keeps their addresses stable.
struct ClassRegistry {
    std::list<WindowClass> classes;
    ATOM nextAtom = kFirstClassAtom;

    ClassRegistry()
    {
        // Atoms follow the order of these calls: BUTTON gets 0xC000, the dialog class 0xC005, and
        // the first class registered by a program 0xC006.
        addBuiltin("BUTTON", ClassKind::Button);
        addBuiltin("STATIC", ClassKind::Static);
        addBuiltin("EDIT", ClassKind::Edit);
        addBuiltin("LISTBOX", ClassKind::ListBox);
        addBuiltin("COMBOBOX", ClassKind::ComboBox);
        WindowClass& dialog = addBuiltin(kDialogClassName, ClassKind::Dialog);
        dialog.wc.lpfnWndProc = dialogWindowProc;
    }

    WindowClass& addBuiltin(const char* name, ClassKind kind)
    {
        WindowClass& c = classes.emplace_back();
        c.name = name;
        c.kind = kind;
        c.wc.lpfnWndProc = controlWindowProc;
        c.atom = nextAtom++;
        return c;
    }
};

ClassRegistry& registry()
{
    static ClassRegistry instance;
    return instance;
}

bool sameName(const std::string& a, LPCSTR b)
{
    return base::equalsNoCase(a, b != nullptr ? b : "");
}

} // namespace

WindowClass* findClassForUpdate(LPCSTR name, HINSTANCE instance)
{
    if (name == nullptr)
        return nullptr;
    WindowClass* global = nullptr;
    // An entry of the same instance wins at once. Failing that, the first entry of that name is
    // the answer, whatever its instance, and built-in entries come first.
    for (WindowClass& c : registry().classes) {
        if (!sameName(c.name, name))
            continue;
        if (c.wc.hInstance == instance)
            return &c;
        if (global == nullptr)
            global = &c;
    }
    return global;
}

const WindowClass* findClass(LPCSTR name, HINSTANCE instance)
{
    return findClassForUpdate(name, instance);
}

} // namespace platform::user

using namespace platform::user;

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr || *wc->lpszClassName == '\0')
        return 0;
    WindowClass* existing = findClassForUpdate(wc->lpszClassName, wc->hInstance);
    // Another instance may reuse a custom name, but the same instance may not, and a built-in name
    // such as "button" is refused to both.
    if (existing != nullptr && (existing->wc.hInstance == wc->hInstance || existing->kind != ClassKind::Custom))
        return 0;
    auto& r = registry();
    WindowClass& c = r.classes.emplace_back();
    c.name = wc->lpszClassName;
    c.wc = *wc;
    c.wc.lpszClassName = nullptr; // the name is kept in c.name
    c.atom = r.nextAtom++;
    return c.atom;
}

BOOL platform::user::setClassWidgetFactory(LPCSTR className, HINSTANCE instance, WidgetFactory factory)
{
    WindowClass* c = findClassForUpdate(className, instance);
    if (c == nullptr || c->kind != ClassKind::Custom)
        return FALSE;
    c->widgetFactory = std::move(factory);
    return TRUE;
}
