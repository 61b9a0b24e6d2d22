// ctl3dv2.dll: keeps which programs registered and hands the look to the
// window system of the program it is loaded into, through the look table
// that program exports. It holds no window system of its own.
#include "ctl3d/ctl3dv2.h"
#include "kernel/ordinals.h"
#include "user/look3d.h"

#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace {

struct Library {
    std::vector<HINSTANCE> registered;
    bool autoSubclass = false;
};

Library& library()
{
    static Library instance;
    return instance;
}

// The host program's look table; nullptr in a program without one.
const OmbreloLookHooks* hooks()
{
    static const OmbreloLookHooks* table = [] {
        using TableFunction = const OmbreloLookHooks* (*)();
        auto function = reinterpret_cast<TableFunction>(dlsym(RTLD_DEFAULT, OMBRELO_LOOK_HOOKS_SYMBOL));
        return function != nullptr ? function() : nullptr;
    }();
    return table;
}

bool isRegistered(HINSTANCE instance)
{
    const auto& r = library().registered;
    return std::find(r.begin(), r.end(), instance) != r.end();
}

BOOL Ctl3dRegister(HINSTANCE instance)
{
    if (hooks() == nullptr)
        return FALSE;
    if (!isRegistered(instance))
        library().registered.push_back(instance);
    return TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE instance)
{
    auto& r = library().registered;
    auto it = std::find(r.begin(), r.end(), instance);
    if (it == r.end())
        return FALSE;
    r.erase(it);
    if (r.empty()) {
        library().autoSubclass = false;
        if (hooks() != nullptr)
            hooks()->clearLook3d();
    }
    return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE instance)
{
    if (hooks() == nullptr || !isRegistered(instance))
        return FALSE;
    library().autoSubclass = true;
    hooks()->setAutoLook3d(TRUE);
    return TRUE;
}

BOOL Ctl3dColorChange()
{
    if (hooks() == nullptr || library().registered.empty())
        return FALSE;
    hooks()->refreshLook3d();
    return TRUE;
}

BOOL Ctl3dSubclassDlgEx(HWND dialog, DWORD kinds)
{
    if (hooks() == nullptr || library().registered.empty())
        return FALSE;
    hooks()->setDialogLook3d(dialog, kinds & CTL3D_ALL);
    return TRUE;
}

} // namespace

extern "C" {

// A const object has internal linkage unless declared extern.
extern const OrdinalExport OmbreloOrdinalExports[];
const OrdinalExport OmbreloOrdinalExports[] = {
    { CTL3D_ORDINAL_COLORCHANGE, "Ctl3dColorChange", reinterpret_cast<void*>(&Ctl3dColorChange) },
    { CTL3D_ORDINAL_REGISTER, "Ctl3dRegister", reinterpret_cast<void*>(&Ctl3dRegister) },
    { CTL3D_ORDINAL_UNREGISTER, "Ctl3dUnregister", reinterpret_cast<void*>(&Ctl3dUnregister) },
    { CTL3D_ORDINAL_AUTOSUBCLASS, "Ctl3dAutoSubclass", reinterpret_cast<void*>(&Ctl3dAutoSubclass) },
    { CTL3D_ORDINAL_SUBCLASSDLGEX, "Ctl3dSubclassDlgEx", reinterpret_cast<void*>(&Ctl3dSubclassDlgEx) },
    { 0, nullptr, nullptr },
};

} // extern "C"
