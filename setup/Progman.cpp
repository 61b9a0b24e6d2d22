#include "Progman.h"

#include "framework/CWinApp.h"
#include "afx/CString.h"
#include "kernel/winstrings.h"

#include <cstring>

DWORD g_idInst = 0;
FARPROC g_lpfnDdeCallback = nullptr;

namespace {

// Procedure instances are of one generic type; the callback goes through
// the plain function type that every function pointer converts to and from.
using GenericProc = void (*)();

// The parameter as one command parameter: quoted when a character of it
// would otherwise end the parameter or the command.
CString Parameter(LPCSTR lpszText)
{
    if (std::strpbrk(lpszText, ",()[]\" ") == nullptr)
        return CString(lpszText);
    CString strQuoted = "\"";
    // Inner quotes are doubled: My "App" becomes "My ""App""".
    for (LPCSTR pch = lpszText; *pch != '\0'; ++pch) {
        if (*pch == '"')
            strQuoted += '"';
        strQuoted += *pch;
    }
    strQuoted += '"';
    return strQuoted;
}

} // namespace

HDDEDATA ProgmanDdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD)
{
    return 0;
}

BOOL ProgmanInitialize()
{
    g_idInst = 0;
    g_lpfnDdeCallback = MakeProcInstance(
        reinterpret_cast<FARPROC>(reinterpret_cast<GenericProc>(&ProgmanDdeCallback)), AfxGetInstanceHandle());
    return DdeInitialize(&g_idInst, reinterpret_cast<PFNCALLBACK>(reinterpret_cast<GenericProc>(g_lpfnDdeCallback)),
               APPCMD_CLIENTONLY, 0)
        == DMLERR_NO_ERROR;
}

void ProgmanUninitialize()
{
    // DDEML ends first because it may call the callback until then.
    DdeUninitialize(g_idInst);
    FreeProcInstance(g_lpfnDdeCallback);
    g_lpfnDdeCallback = nullptr;
}

BOOL ProgmanExecute(DWORD idInst, LPCSTR lpszCommand)
{
    HSZ hszProgman = DdeCreateStringHandle(idInst, "PROGMAN", CP_WINANSI);
    BOOL bResult = FALSE;
    // Without a conversation bResult stays FALSE, and the string handle is still freed below.
    if (HCONV hConv = DdeConnect(idInst, hszProgman, hszProgman, nullptr)) {
        DWORD dwResult = 0;
        // The length includes the NUL, so the command arrives terminated. The call waits for the
        // answer, up to PROGMAN_TIMEOUT.
        bResult = DdeClientTransaction(const_cast<LPSTR>(lpszCommand), static_cast<DWORD>(lstrlen(lpszCommand) + 1),
                      hConv, 0, CF_TEXT, XTYP_EXECUTE, PROGMAN_TIMEOUT, &dwResult)
            != 0;
        DdeDisconnect(hConv);
    }
    DdeFreeStringHandle(idInst, hszProgman);
    return bResult;
}

BOOL ProgmanCreateGroup(LPCSTR lpszGroup)
{
    CString strCommand = "[CreateGroup(" + Parameter(lpszGroup) + ")]";
    return ProgmanExecute(g_idInst, strCommand);
}

BOOL ProgmanReplaceItem(LPCSTR lpszItem)
{
    CString strCommand = "[ReplaceItem(" + Parameter(lpszItem) + ")]";
    return ProgmanExecute(g_idInst, strCommand);
}

BOOL ProgmanAddItem(LPCSTR lpszCmdLine, LPCSTR lpszItem, LPCSTR lpszDefDir)
{
    CString strCommand
        = "[AddItem(" + Parameter(lpszCmdLine) + "," + Parameter(lpszItem) + ",,,,," + Parameter(lpszDefDir) + ")]";
    return ProgmanExecute(g_idInst, strCommand);
}

BOOL ProgmanShowGroup(LPCSTR lpszGroup)
{
    CString strCommand = "[ShowGroup(" + Parameter(lpszGroup) + ",4)]";
    return ProgmanExecute(g_idInst, strCommand);
}
