/*
 * Plays one file at a time through MCI commands, with the state in globals: an ID of 0 means that
 * the device is not open. MciPlayFile opens the file, switches it to milliseconds, notes its
 * length and starts it; MciStop and then MciCloseElement end that, and MciCloseDeviceType releases
 * the shared device. Failed commands are shown by MciShowError, except in MciGetPosition.
 */
#include "MciEngine.h"

#include "resource.h"

#include "framework/afxwin.h"
#include "kernel/globalmem.h"
#include "mci/mmsystem.h"

#include <cstdint>
#include <limits>

// In milliseconds, although MciSetPlayLimit takes seconds.
LONG g_lPlayLimit = 5000;
// In milliseconds, for the file opened last; closing the file does not reset it.
LONG g_lFileLength = 0;
CString g_strFileName;
// Nothing here notices that a file has played to its end; whoever receives the notification clears
// this with MciSetPlaying.
BOOL g_bPlaying = FALSE;
UINT g_wTypeDeviceID = 0;
UINT g_wElementDeviceID = 0;

namespace {

constexpr UINT kErrorTextSize = 256;

DWORD_PTR parms(void* record)
{
    return reinterpret_cast<DWORD_PTR>(record);
}

} // namespace

void MciSetPlayLimit(LONG lSeconds)
{
    // Multiplied in 64 bits, then held to the range of LONG: 2147484 seconds would be 2147484000
    // ms, just over the limit of 2147483647.
    const std::int64_t milliseconds = static_cast<std::int64_t>(lSeconds) * 1000;
    if (milliseconds > std::numeric_limits<LONG>::max())
        g_lPlayLimit = std::numeric_limits<LONG>::max();
    else if (milliseconds < std::numeric_limits<LONG>::min())
        g_lPlayLimit = std::numeric_limits<LONG>::min();
    else
        g_lPlayLimit = static_cast<LONG>(milliseconds);
}

void MciSetPlaying(BOOL bPlaying)
{
    g_bPlaying = bPlaying;
}

LONG MciGetFileLength()
{
    return g_lFileLength;
}

LPCSTR MciGetFileName()
{
    return g_strFileName;
}

UINT MciOpenDeviceType(DWORD dwDeviceType)
{
    // An open device is reused, whatever type is asked for this time.
    if (g_wTypeDeviceID != 0)
        return g_wTypeDeviceID;

    MCI_OPEN_PARMS open = {};
    open.wDeviceID = 0;
    // With MCI_OPEN_TYPE_ID the "name" carries the type constant itself.
    open.lpstrDeviceType = reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(dwDeviceType));
    const DWORD dwError = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, parms(&open));
    if (dwError != 0) {
        MciShowError(dwError);
        return 0;
    }
    g_wTypeDeviceID = open.wDeviceID;
    return g_wTypeDeviceID;
}

UINT MciOpenWaveAudio()
{
    return MciOpenDeviceType(MCI_DEVTYPE_WAVEFORM_AUDIO);
}

DWORD MciGetStatus(DWORD dwItem)
{
    MCI_STATUS_PARMS status = {};
    status.dwItem = dwItem;
    const DWORD dwError = mciSendCommand(g_wElementDeviceID, MCI_STATUS, MCI_STATUS_ITEM, parms(&status));
    // After a failure the result is 0, which a caller cannot tell from an item that really is 0.
    if (dwError != 0) {
        MciShowError(dwError);
        return 0;
    }
    return status.dwReturn;
}

DWORD MciGetLength()
{
    return MciGetStatus(MCI_STATUS_LENGTH);
}

BOOL MciSetTimeFormat(DWORD dwTimeFormat)
{
    MCI_SET_PARMS set = {};
    set.dwTimeFormat = dwTimeFormat;
    const DWORD dwError = mciSendCommand(g_wElementDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, parms(&set));
    if (dwError != 0) {
        MciShowError(dwError);
        return FALSE;
    }
    return TRUE;
}

BOOL MciPlayFile(HWND hWndNotify, LPCSTR lpszFile, int* pResult)
{
    // pResult is written only on failure, with the button chosen in the error box.
    MCI_OPEN_PARMS open = {};
    open.lpstrDeviceType = "";
    open.lpstrElementName = lpszFile;
    open.lpstrAlias = "";
    // MCI picks the device from the file's extension; the device argument is
    // not used by an open.
    DWORD dwError = mciSendCommand(g_wTypeDeviceID, MCI_OPEN, MCI_OPEN_ELEMENT, parms(&open));
    if (dwError != 0) {
        const int nButton = MciShowError(dwError);
        if (pResult != nullptr)
            *pResult = nButton;
        return FALSE;
    }
    // Stored at once, because the two calls below send their commands to this ID. It replaces any
    // earlier ID, so a file still open has to be closed with MciCloseElement first.
    g_wElementDeviceID = open.wDeviceID;

    // A failed set or length query has been shown; the play goes on (from 0
    // to 0 when the length is unknown).
    MciSetTimeFormat(MCI_FORMAT_MILLISECONDS);
    g_lFileLength = static_cast<LONG>(MciGetLength());
    g_strFileName = lpszFile;

    MCI_PLAY_PARMS play = {};
    play.dwCallback = hWndNotify;
    play.dwFrom = 0;
    // Lengths are unsigned: media of 2^31 ms or more must not read as
    // negative and slip past the cap.
    const DWORD dwLength = static_cast<DWORD>(g_lFileLength);
    const DWORD dwLimit = static_cast<DWORD>(g_lPlayLimit);
    // Plays the shorter of the two: with a limit of 5000, a file of 12000 ms stops at 5000 and one
    // of 3000 ms plays to its end. A negative limit turns into a huge unsigned number and so does
    // not shorten ordinary files.
    play.dwTo = dwLength <= dwLimit ? dwLength : dwLimit;

    // Set before the command, so that a change made through MciSetPlaying while it runs is not
    // overwritten afterwards.
    g_bPlaying = TRUE;
    dwError = mciSendCommand(g_wElementDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, parms(&play));
    // The file stays open after a failed play; MciCloseElement still has to be called.
    if (dwError != 0) {
        g_bPlaying = FALSE;
        const int nButton = MciShowError(dwError);
        if (pResult != nullptr)
            *pResult = nButton;
        return FALSE;
    }
    return TRUE;
}

DWORD MciGetPosition()
{
    if (g_wElementDeviceID == 0)
        return 0;
    MCI_STATUS_PARMS status = {};
    status.dwItem = MCI_STATUS_POSITION;
    // Errors give 0 without a message, unlike in MciGetStatus, so repeated calls do not raise a
    // box each time.
    if (mciSendCommand(g_wElementDeviceID, MCI_STATUS, MCI_STATUS_ITEM, parms(&status)) != 0)
        return 0;
    return status.dwReturn;
}

BOOL MciStop()
{
    if (!g_bPlaying)
        return TRUE;

    MCI_GENERIC_PARMS generic = {};
    generic.dwCallback = 0;
    // MCI_WAIT holds the call until the stop is complete.
    const DWORD dwError = mciSendCommand(g_wElementDeviceID, MCI_STOP, MCI_WAIT, parms(&generic));
    // Cleared even when the stop failed, so a second call sends nothing and returns TRUE.
    g_bPlaying = FALSE;
    if (dwError != 0) {
        MciShowError(dwError);
        return FALSE;
    }
    return TRUE;
}

BOOL MciCloseElement()
{
    if (g_wElementDeviceID == 0)
        return TRUE;

    const DWORD dwError = mciSendCommand(g_wElementDeviceID, MCI_CLOSE, 0, 0);
    // Forgotten before the error is looked at, so a failed close is not tried again.
    g_wElementDeviceID = 0;
    if (dwError != 0) {
        MciShowError(dwError);
        return FALSE;
    }
    return TRUE;
}

BOOL MciCloseDeviceType()
{
    if (g_wTypeDeviceID == 0)
        return TRUE;

    const DWORD dwError = mciSendCommand(g_wTypeDeviceID, MCI_CLOSE, 0, 0);
    // Here a failed close keeps the ID, so a later call tries again and MciOpenDeviceType goes on
    // returning it.
    if (dwError != 0) {
        MciShowError(dwError);
        return FALSE;
    }
    g_wTypeDeviceID = 0;
    return TRUE;
}

int MciShowError(DWORD dwError)
{
    // If there is no memory for the text, a fixed message is shown instead, so the caller still
    // gets a button back.
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kErrorTextSize);
    if (hText == 0)
        return AfxMessageBox(IDS_KSERR_INTERNAL, MB_OKCANCEL);

    LPSTR lpszText = static_cast<LPSTR>(GlobalLock(hText));
    if (lpszText == nullptr) {
        const int nButton = AfxMessageBox(IDS_KSERR_INTERNAL, MB_OKCANCEL);
        GlobalFree(hText);
        return nButton;
    }

    int nButton;
    // MCI returns false for a code it has no text for, and a general message takes its place.
    if (mciGetErrorString(dwError, lpszText, kErrorTextSize)) {
        CString strMessage;
        AfxFormatString1(strMessage, IDS_KSERR_MCI_ERROR, lpszText);
        nButton = AfxMessageBox(strMessage, MB_OKCANCEL, 0);
    } else {
        nButton = AfxMessageBox(IDS_KSERR_NO_ERROR_TEXT, MB_OKCANCEL);
    }

    // The text must stay locked until here, since the message is built from it.
    GlobalUnlock(hText);
    GlobalFree(hText);
    return nButton;
}
