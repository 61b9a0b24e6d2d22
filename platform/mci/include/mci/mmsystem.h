// The Media Control Interface as the programs use it: mciSendCommand with
// the classic command messages, flags and parameter records,
// mciGetErrorString, and the MM_MCINOTIFY message that a play with
// MCI_NOTIFY posts to the window named in the low word of dwCallback.
// Commands are sent from the GUI thread; sound is rendered on the module's
// own audio thread, which only posts notifications.
#pragma once

#include "kernel/wintypes.h"

#include <cstdint>

// Pointer-sized, so that a parameter record's address travels in it.
using DWORD_PTR = std::uintptr_t;

constexpr UINT MM_MCINOTIFY = 0x03B9;

// Command messages.
constexpr UINT MCI_OPEN = 0x0803;
constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_PLAY = 0x0806;
constexpr UINT MCI_STOP = 0x0808;
constexpr UINT MCI_SET = 0x080D;
constexpr UINT MCI_STATUS = 0x0814;

// Flags common to every command.
constexpr DWORD MCI_NOTIFY = 0x00000001;
constexpr DWORD MCI_WAIT = 0x00000002;
constexpr DWORD MCI_FROM = 0x00000004;
constexpr DWORD MCI_TO = 0x00000008;

// MCI_OPEN flags.
constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
constexpr DWORD MCI_OPEN_TYPE_ID = 0x00001000;
constexpr DWORD MCI_OPEN_TYPE = 0x00002000;

// MCI_SET flags and time formats.
constexpr DWORD MCI_SET_TIME_FORMAT = 0x00000400;
constexpr DWORD MCI_FORMAT_MILLISECONDS = 0;
constexpr DWORD MCI_FORMAT_BYTES = 8;
constexpr DWORD MCI_FORMAT_SAMPLES = 9;

// MCI_STATUS flags, items and modes.
constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
constexpr DWORD MCI_STATUS_LENGTH = 0x00000001;
constexpr DWORD MCI_STATUS_POSITION = 0x00000002;
constexpr DWORD MCI_STATUS_MODE = 0x00000004;
constexpr DWORD MCI_STATUS_READY = 0x00000007;
constexpr DWORD MCI_STATUS_TIME_FORMAT = 0x00000006;
constexpr DWORD MCI_MODE_NOT_READY = 524;
constexpr DWORD MCI_MODE_STOP = 525;
constexpr DWORD MCI_MODE_PLAY = 526;

// Device types, for MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID.
constexpr DWORD MCI_DEVTYPE_WAVEFORM_AUDIO = 522;
constexpr DWORD MCI_DEVTYPE_SEQUENCER = 523;

// Notification codes (wParam of MM_MCINOTIFY).
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 1;
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 2;
constexpr WPARAM MCI_NOTIFY_ABORTED = 4;
constexpr WPARAM MCI_NOTIFY_FAILURE = 8;

// Error codes returned by mciSendCommand.
constexpr DWORD MCIERR_BASE = 256;
constexpr DWORD MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
constexpr DWORD MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr DWORD MCIERR_HARDWARE = MCIERR_BASE + 6;
constexpr DWORD MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
constexpr DWORD MCIERR_OUT_OF_MEMORY = MCIERR_BASE + 8;
constexpr DWORD MCIERR_DEVICE_OPEN = MCIERR_BASE + 9;
constexpr DWORD MCIERR_CANNOT_LOAD_DRIVER = MCIERR_BASE + 10;
constexpr DWORD MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
constexpr DWORD MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
constexpr DWORD MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
constexpr DWORD MCIERR_EXTENSION_NOT_FOUND = MCIERR_BASE + 25;
constexpr DWORD MCIERR_OUTOFRANGE = MCIERR_BASE + 26;
constexpr DWORD MCIERR_FLAGS_NOT_COMPATIBLE = MCIERR_BASE + 28;
constexpr DWORD MCIERR_BAD_TIME_FORMAT = MCIERR_BASE + 37;
constexpr DWORD MCIERR_INVALID_FILE = MCIERR_BASE + 40;
constexpr DWORD MCIERR_NULL_PARAMETER_BLOCK = MCIERR_BASE + 41;
constexpr DWORD MCIERR_NONAPPLICABLE_FUNCTION = MCIERR_BASE + 46;
constexpr DWORD MCIERR_FILENAME_REQUIRED = MCIERR_BASE + 48;
constexpr DWORD MCIERR_SEQ_PORT_INUSE = MCIERR_BASE + 81;
constexpr DWORD MCIERR_SEQ_NOMIDIPRESENT = MCIERR_BASE + 87;
constexpr DWORD MCIERR_FILE_READ = MCIERR_BASE + 92;

// Parameter records, fields in the classic order.
struct MCI_GENERIC_PARMS {
    DWORD dwCallback;
};

struct MCI_OPEN_PARMS {
    DWORD dwCallback;
    UINT wDeviceID;
    UINT wReserved0;
    LPCSTR lpstrDeviceType; // with MCI_OPEN_TYPE_ID: the type constant in the low word
    LPCSTR lpstrElementName;
    LPCSTR lpstrAlias;
};

struct MCI_PLAY_PARMS {
    DWORD dwCallback;
    DWORD dwFrom;
    DWORD dwTo;
};

struct MCI_SET_PARMS {
    DWORD dwCallback;
    DWORD dwTimeFormat;
    DWORD dwAudio;
};

struct MCI_STATUS_PARMS {
    DWORD dwCallback;
    DWORD dwReturn;
    DWORD dwItem;
    DWORD dwTrack;
};

// Sends a command to an open device (or, for MCI_OPEN, opens one). dwParam
// is the address of the command's parameter record, or 0 where none is
// needed. Returns 0 or an MCIERR_ code.
DWORD mciSendCommand(UINT wDeviceID, UINT uMsg, DWORD dwFlags, DWORD_PTR dwParam);

// Copies the text of an MCIERR_ code into the buffer (cut to fit, always
// NUL-terminated). FALSE for a code that has no text.
BOOL mciGetErrorString(DWORD dwError, LPSTR lpstrBuffer, UINT uLength);
