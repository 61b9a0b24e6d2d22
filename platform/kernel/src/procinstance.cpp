#include "kernel/procinstance.h"

FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE)
{
    return lpProc;
}

void FreeProcInstance(FARPROC) {}
