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

#include "ctl3d/ctl3dv2.h"

BOOL Ctl3dRegister(HINSTANCE instance);
BOOL Ctl3dUnregister(HINSTANCE instance);
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
BOOL Ctl3dColorChange();
BOOL Ctl3dSubclassDlgEx(HWND dialog, DWORD kinds);
