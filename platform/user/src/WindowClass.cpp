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

LRESULT dialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProc(hwnd, message, wParam, lParam);
}

// Classes live as long as the program; a list keeps their addresses stable.
struct ClassRegistry {
    std::list<WindowClass> classes;
    ATOM nextAtom = 0xC000;

    ClassRegistry()
    {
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

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance)
{
    auto& classes = registry().classes;
    auto it = std::find_if(classes.begin(), classes.end(), [&](const WindowClass& c) {
        return c.kind == ClassKind::Custom && c.wc.hInstance == instance && className != nullptr
            && platform::base::equalsNoCase(c.name, className);
    });
    if (it == classes.end())
        return FALSE;
    // Windows of the class keep pointing at it; it stays, renamed out of reach.
    it->name.clear();
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc)
{
    const WindowClass* c = findClass(className, instance);
    if (c == nullptr || wc == nullptr)
        return FALSE;
    *wc = c->wc;
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

BOOL platform::user::setClassWidgetFactory(LPCSTR className, HINSTANCE instance, WidgetFactory factory)
{
    WindowClass* c = findClassForUpdate(className, instance);
    if (c == nullptr || c->kind != ClassKind::Custom)
        return FALSE;
    c->widgetFactory = std::move(factory);
    return TRUE;
}
