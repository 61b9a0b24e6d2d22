// Procedure instances. On a segmented system a callback needs a thunk that
// loads its instance's data segment; in one flat address space the procedure
// itself is its instance, so MakeProcInstance hands it back unchanged.
#pragma once

#include "kernel/wintypes.h"

using FARPROC = int (*)();

FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void FreeProcInstance(FARPROC lpProc);
