// How the controls of a dialog look: the flat look of the desktop, or the
// classic grey three-dimensional look (grey faces, sunken edits and lists)
// that the 3-D controls library asks for. The look never changes behaviour.
//
// The library is loaded into a program that holds the window system, so it
// reaches these functions through a table with C linkage that the program
// exports (programs link with ENABLE_EXPORTS).
#pragma once

#include "kernel/wintypes.h"

extern "C" {

// Kinds of controls, for the mask of setDialogLook.
constexpr DWORD LOOK_BUTTON = 0x0001;
constexpr DWORD LOOK_LISTBOX = 0x0002;
constexpr DWORD LOOK_EDIT = 0x0004;
constexpr DWORD LOOK_COMBOBOX = 0x0008;
constexpr DWORD LOOK_STATIC = 0x0010;
constexpr DWORD LOOK_DIALOG = 0x0020;
constexpr DWORD LOOK_ALL = 0xFFFF;

struct OmbreloLookHooks {
    // Gives the dialog (or form) the 3-D look for the kinds in mask.
    void (*setDialogLook3d)(HWND dialog, DWORD mask);
    // From now on every dialog created by the program is given (TRUE) or not
    // given (FALSE) the 3-D look as it is created, common dialogs included.
    void (*setAutoLook3d)(BOOL on);
    // Back to the flat look everywhere.
    void (*clearLook3d)();
    // Re-reads the system colours for the 3-D look and repaints.
    void (*refreshLook3d)();
};

#define OMBRELO_LOOK_HOOKS_SYMBOL "OmbreloLookHooksTable"
// The program's table (the symbol above).
const OmbreloLookHooks* OmbreloLookHooksTable();

} // extern "C"
