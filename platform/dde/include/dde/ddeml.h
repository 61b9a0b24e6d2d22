// Dynamic data exchange, DDEML's client calls: a program connects to a
// service and topic by name and sends execute transactions, each answered
// within a time-out. A service is a Unix socket in the user's runtime
// directory ($XDG_RUNTIME_DIR/ombrelo-dde/, open to the user alone); both ends
// check that the other runs as the same user. When no server answers for
// "PROGMAN", the desktop's group server is started on demand, unless
// platform.ini says [Shell] progman=off. Every execute is traced ("dde").
// The calls are for one thread, the one that made the instance.
#pragma once

#include "kernel/procinstance.h"
#include "kernel/wintypes.h"

// Handles of DDEML: 32-bit values, 0 for none.
using HSZ = DWORD;
using HCONV = DWORD;
using HDDEDATA = DWORD;

using PFNCALLBACK = HDDEDATA (*)(
    UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData, DWORD dwData1, DWORD dwData2);

struct CONVCONTEXT {
    UINT cb;
    UINT wFlags;
    UINT wCountryID;
    int iCodePage;
    DWORD dwLangID;
    DWORD dwSecurity;
};

constexpr int CP_WINANSI = 1004;
constexpr UINT CF_TEXT = 1;

// Flags of DdeInitialize.
constexpr DWORD APPCLASS_STANDARD = 0x00000000;
constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;

// Transaction types.
constexpr UINT XCLASS_FLAGS = 0x4000;
constexpr UINT XTYPF_NOBLOCK = 0x0002;
constexpr UINT XTYP_EXECUTE = 0x0050 | XCLASS_FLAGS;

// The answer of a server to an execute.
constexpr DWORD DDE_FACK = 0x8000;
constexpr DWORD DDE_FBUSY = 0x4000;
constexpr DWORD DDE_FNOTPROCESSED = 0x0000;

constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFF;

constexpr UINT DMLERR_NO_ERROR = 0;
constexpr UINT DMLERR_FIRST = 0x4000;
constexpr UINT DMLERR_ADVACKTIMEOUT = 0x4000;
constexpr UINT DMLERR_BUSY = 0x4001;
constexpr UINT DMLERR_DATAACKTIMEOUT = 0x4002;
constexpr UINT DMLERR_DLL_NOT_INITIALIZED = 0x4003;
constexpr UINT DMLERR_DLL_USAGE = 0x4004;
constexpr UINT DMLERR_EXECACKTIMEOUT = 0x4005;
constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
constexpr UINT DMLERR_LOW_MEMORY = 0x4007;
constexpr UINT DMLERR_MEMORY_ERROR = 0x4008;
constexpr UINT DMLERR_NOTPROCESSED = 0x4009;
constexpr UINT DMLERR_NO_CONV_ESTABLISHED = 0x400A;
constexpr UINT DMLERR_POKEACKTIMEOUT = 0x400B;
constexpr UINT DMLERR_POSTMSG_FAILED = 0x400C;
constexpr UINT DMLERR_REENTRANCY = 0x400D;
constexpr UINT DMLERR_SERVER_DIED = 0x400E;
constexpr UINT DMLERR_SYS_ERROR = 0x400F;
constexpr UINT DMLERR_UNADVACKTIMEOUT = 0x4010;
constexpr UINT DMLERR_UNFOUND_QUEUE_ID = 0x4011;
constexpr UINT DMLERR_LAST = 0x4011;

// *pidInst must be 0; it receives the new instance. Only client instances
// (APPCMD_CLIENTONLY) exist here: a service is served with platform::dde's
// DdeServer. Returns DMLERR_NO_ERROR or the error.
UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes);
// Ends the instance's conversations and frees its string handles.
BOOL DdeUninitialize(DWORD idInst);

// A handle for a service, topic or item name (compared without regard to
// case); 0 on failure.
HSZ DdeCreateStringHandle(DWORD idInst, LPCSTR psz, int iCodePage);
BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz);

// A conversation with the server of the service on the topic, or 0
// (DMLERR_NO_CONV_ESTABLISHED) when none answers or it refuses the topic.
HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, CONVCONTEXT* pCC);
BOOL DdeDisconnect(HCONV hConv);

// Sends cbData bytes of pData. Only XTYP_EXECUTE with a synchronous
// time-out (milliseconds) is offered: it returns nonzero when the server
// accepted the command and 0 when it refused it (DMLERR_NOTPROCESSED, or
// DMLERR_BUSY), did not answer in time (DMLERR_EXECACKTIMEOUT) or went away
// (DMLERR_SERVER_DIED). *pdwResult, when given, receives the answer's flags.
HDDEDATA DdeClientTransaction(
    void* pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt, UINT wType, DWORD dwTimeout, DWORD* pdwResult);

// The error of the instance's last failed call, and clears it.
UINT DdeGetLastError(DWORD idInst);
