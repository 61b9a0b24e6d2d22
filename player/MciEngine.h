// The player's playback engine: the only code that talks to MCI. It opens
// one media file at a time as an element, plays it from its start to its end
// or to the play cap, whichever comes first, and lets MCI report the end of
// the play to a window with MM_MCINOTIFY. Every MCI error becomes a message
// box with OK and Cancel. Free functions over module state that lives for the
// whole run; everything runs on the GUI thread.
#pragma once

#include "afx/CString.h"
#include "kernel/wintypes.h"

// Play cap in milliseconds; a play stops at the lesser of the file's length
// and this value.
extern LONG g_lPlayLimit;
// Length in milliseconds of the file opened last (0 when the query failed);
// only the next successful element open changes it.
extern LONG g_lFileLength;
// Path of that file, as it was opened (empty before the first); it changes
// with the length.
extern CString g_strFileName;
// TRUE from just before the play command until the play is stopped, the
// command fails or the notification handler clears it.
extern BOOL g_bPlaying;
// The wave-audio device opened by type (0: not open).
extern UINT g_wTypeDeviceID;
// The open file element (0: none).
extern UINT g_wElementDeviceID;

// Sets the play cap to lSeconds seconds; a cap that does not fit in 32-bit
// milliseconds is held at the largest one that does.
void MciSetPlayLimit(LONG lSeconds);
void MciSetPlaying(BOOL bPlaying);
LONG MciGetFileLength();
LPCSTR MciGetFileName();

// Opens a device by its type constant once and keeps it; returns its ID, 0
// after a failure (shown).
UINT MciOpenDeviceType(DWORD dwDeviceType);
UINT MciOpenWaveAudio();

// Queries of the open element; 0 after a failure (shown).
DWORD MciGetStatus(DWORD dwItem);
DWORD MciGetLength();
BOOL MciSetTimeFormat(DWORD dwTimeFormat);

// Opens the file as an element, reads its length in milliseconds and starts
// it playing from 0 to the lesser of its length and the cap, notifying
// hWndNotify at the end. FALSE when it did not start; *pResult then holds
// the button the user chose on the error box. After a failed play command
// the element stays open: the caller closes it.
BOOL MciPlayFile(HWND hWndNotify, LPCSTR lpszFile, int* pResult);

// Where the open element is, in the current time format; 0 when none is open
// or the query fails, which is not shown: the desktop asks, not the user.
DWORD MciGetPosition();

// Stops a running play (waiting for the device); TRUE when nothing plays.
BOOL MciStop();
// Closes the element; TRUE when none is open.
BOOL MciCloseElement();
// Closes the device opened by type; TRUE when it is not open.
BOOL MciCloseDeviceType();

// Shows the error's text with OK and Cancel; returns IDOK or IDCANCEL.
int MciShowError(DWORD dwError);
