// The three-dimensional controls library, ctl3dv2.dll, as a program calls
// it. The functions are thunks of the import library: they go through the
// slots that the loader binds at start-up, by ordinal. Until then they do
// nothing and return FALSE.
//
// Registered and auto-subclassed, every dialog of the program (common
// dialogs included) gets the classic grey 3-D look as it is created;
// Ctl3dSubclassDlgEx gives it to one dialog or form now. Unregistering the
// last program brings the flat look back.
#pragma once

#include "kernel/wintypes.h"

constexpr WORD CTL3D_ORDINAL_COLORCHANGE = 6;
constexpr WORD CTL3D_ORDINAL_REGISTER = 12;
constexpr WORD CTL3D_ORDINAL_UNREGISTER = 13;
constexpr WORD CTL3D_ORDINAL_AUTOSUBCLASS = 16;
constexpr WORD CTL3D_ORDINAL_SUBCLASSDLGEX = 21;

// Kinds of controls for Ctl3dSubclassDlgEx's mask.
constexpr DWORD CTL3D_BUTTONS = 0x0001;
constexpr DWORD CTL3D_LISTBOXES = 0x0002;
constexpr DWORD CTL3D_EDITS = 0x0004;
constexpr DWORD CTL3D_COMBOS = 0x0008;
constexpr DWORD CTL3D_STATICTEXTS = 0x0010;
constexpr DWORD CTL3D_ALL = 0xFFFF;

BOOL Ctl3dRegister(HINSTANCE instance);
BOOL Ctl3dUnregister(HINSTANCE instance);
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
BOOL Ctl3dColorChange();
BOOL Ctl3dSubclassDlgEx(HWND dialog, DWORD kinds);
