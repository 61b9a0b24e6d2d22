// The import library of ctl3dv2.dll: one slot per imported ordinal, bound
// by the loader, and the thunks that call through them.
#include "ctl3d/ctl3d.h"

#include "kernel/loader.h"

namespace {

// These null values are constant initialisation, done before the constructor of g_imports runs, so
// they cannot overwrite an address bound later.
void* g_colorChange = nullptr;
void* g_register = nullptr;
void* g_unregister = nullptr;
void* g_autoSubclass = nullptr;
void* g_subclassDlgEx = nullptr;

// The loader gets the addresses of the slots, not their values, so the slots must live as long as
// the program.
const platform::kernel::ImportRegistration g_imports("ctl3dv2.dll",
    {
        { CTL3D_ORDINAL_COLORCHANGE, &g_colorChange },
        { CTL3D_ORDINAL_REGISTER, &g_register },
        { CTL3D_ORDINAL_UNREGISTER, &g_unregister },
        { CTL3D_ORDINAL_AUTOSUBCLASS, &g_autoSubclass },
        { CTL3D_ORDINAL_SUBCLASSDLGEX, &g_subclassDlgEx },
    });

// Function is named by the caller and must match the export's real signature, since the cast from
// void* checks nothing. Args are deduced and passed by value; an unbound slot gives FALSE.
template <typename Function, typename... Args>
BOOL callSlot(void* slot, Args... args)
{
    return slot != nullptr ? reinterpret_cast<Function*>(slot)(args...) : FALSE;
}

} // namespace

BOOL Ctl3dRegister(HINSTANCE instance)
{
    return callSlot<BOOL(HINSTANCE)>(g_register, instance);
}

BOOL Ctl3dUnregister(HINSTANCE instance)
{
    return callSlot<BOOL(HINSTANCE)>(g_unregister, instance);
}

BOOL Ctl3dAutoSubclass(HINSTANCE instance)
{
    return callSlot<BOOL(HINSTANCE)>(g_autoSubclass, instance);
}

BOOL Ctl3dColorChange()
{
    return callSlot<BOOL()>(g_colorChange);
}

BOOL Ctl3dSubclassDlgEx(HWND dialog, DWORD kinds)
{
    return callSlot<BOOL(HWND, DWORD)>(g_subclassDlgEx, dialog, kinds);
}
