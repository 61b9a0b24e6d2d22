#include "dde/ddeml.h"

// FIXME: the transport is not there yet; every call fails as with no DDEML.
UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK, DWORD, DWORD)
{
    if (pidInst != nullptr)
        *pidInst = 0;
    return DMLERR_DLL_NOT_INITIALIZED;
}
BOOL DdeUninitialize(DWORD) { return FALSE; }
HSZ DdeCreateStringHandle(DWORD, LPCSTR, int) { return 0; }
BOOL DdeFreeStringHandle(DWORD, HSZ) { return FALSE; }
DWORD DdeQueryString(DWORD, HSZ, LPSTR, DWORD, int) { return 0; }
HCONV DdeConnect(DWORD, HSZ, HSZ, CONVCONTEXT*) { return 0; }
BOOL DdeDisconnect(HCONV) { return FALSE; }
HDDEDATA DdeClientTransaction(void*, DWORD, HCONV, HSZ, UINT, UINT, DWORD, DWORD*) { return 0; }
UINT DdeGetLastError(DWORD) { return DMLERR_DLL_NOT_INITIALIZED; }
