// What ctl3dv2.dll and the programs that import it agree on: the ordinals of
// its exports and the kinds of controls of Ctl3dSubclassDlgEx's mask.
#pragma once

#include "kernel/wintypes.h"

constexpr WORD CTL3D_ORDINAL_COLORCHANGE = 6;
constexpr WORD CTL3D_ORDINAL_REGISTER = 12;
constexpr WORD CTL3D_ORDINAL_UNREGISTER = 13;
constexpr WORD CTL3D_ORDINAL_AUTOSUBCLASS = 16;
constexpr WORD CTL3D_ORDINAL_SUBCLASSDLGEX = 21;

constexpr DWORD CTL3D_BUTTONS = 0x0001;
constexpr DWORD CTL3D_LISTBOXES = 0x0002;
constexpr DWORD CTL3D_EDITS = 0x0004;
constexpr DWORD CTL3D_COMBOS = 0x0008;
constexpr DWORD CTL3D_STATICTEXTS = 0x0010;
constexpr DWORD CTL3D_ALL = 0xFFFF;
