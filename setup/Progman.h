// The installer's side of the Program Manager conversation: DDEML client
// calls to the service and topic "PROGMAN", one conversation per command,
// each answered within a second.
#pragma once

#include "dde/ddeml.h"
#include "kernel/procinstance.h"
#include "kernel/wintypes.h"

extern DWORD g_idInst;
extern FARPROC g_lpfnDdeCallback;

// How long Program Manager has to answer a command, in milliseconds.
constexpr DWORD PROGMAN_TIMEOUT = 1000;

// TRUE when DDEML took the installer as a client.
BOOL ProgmanInitialize();
void ProgmanUninitialize();
// Sends the command text in a conversation of its own; TRUE when Program
// Manager accepted it.
BOOL ProgmanExecute(DWORD idInst, LPCSTR lpszCommand);

// A parameter that holds a comma, a parenthesis, a bracket, a quote or a
// blank is sent in double quotes (a quote in it doubled), so that it stays
// one parameter of the one command.
BOOL ProgmanCreateGroup(LPCSTR lpszGroup);
BOOL ProgmanReplaceItem(LPCSTR lpszItem);
BOOL ProgmanAddItem(LPCSTR lpszCmdLine, LPCSTR lpszItem, LPCSTR lpszDefDir);
BOOL ProgmanShowGroup(LPCSTR lpszGroup);

// The instance's callback: a client that serves nothing.
HDDEDATA ProgmanDdeCallback(
    UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData, DWORD dwData1, DWORD dwData2);
