// mciGetErrorString: our own text for every code the module returns.
#include "mci/mmsystem.h"

#include <algorithm>
#include <cstring>

namespace {

// The text is a string literal, so entries own nothing and callers get a copy.
struct ErrorText {
    DWORD code;
    const char* text;
};

// Each text fits the 128 characters a caller may reserve.
constexpr ErrorText kErrorTexts[] = {
    { MCIERR_INVALID_DEVICE_ID, "The device ID is not that of an open device. Open the device first." },
    { MCIERR_UNRECOGNIZED_COMMAND, "The device does not know this command." },
    { MCIERR_HARDWARE, "The sound output could not be opened or has stopped working." },
    { MCIERR_INVALID_DEVICE_NAME, "There is no device of this type. The devices are waveaudio and sequencer." },
    { MCIERR_OUT_OF_MEMORY, "There is not enough memory for this command. Close devices or programs, then try again." },
    { MCIERR_DEVICE_OPEN, "The device is already open." },
    { MCIERR_CANNOT_LOAD_DRIVER, "The sound driver could not be loaded: a library it needs is missing or damaged." },
    { MCIERR_MISSING_PARAMETER, "The command needs a parameter that was not given." },
    { MCIERR_UNSUPPORTED_FUNCTION, "The device cannot carry out this command or return this item." },
    { MCIERR_FILE_NOT_FOUND,
        "The file was not found, or it is a folder or a device. Check the path and the file name." },
    { MCIERR_EXTENSION_NOT_FOUND, "No device is set up to play files with this extension." },
    { MCIERR_OUTOFRANGE,
        "The position is outside the file: it is beyond its end, or the play would end before it starts." },
    { MCIERR_FLAGS_NOT_COMPATIBLE, "The flags given with the command cannot be used together." },
    { MCIERR_BAD_TIME_FORMAT, "The device does not support this time format." },
    { MCIERR_INVALID_FILE,
        "The file cannot be played: it is damaged, cut short, or not in a format the device reads." },
    { MCIERR_NULL_PARAMETER_BLOCK, "The command needs a parameter block, and none was given." },
    { MCIERR_NONAPPLICABLE_FUNCTION, "The device has no file open, so the command cannot be carried out." },
    { MCIERR_FILENAME_REQUIRED, "A file name is required." },
    { MCIERR_SEQ_PORT_INUSE, "The MIDI synthesizer is playing another file. Stop that file, then try again." },
    { MCIERR_FILE_READ,
        "The file cannot be read: you have no permission to read it, or the disk or the network failed." },
    { MCIERR_SEQ_NOMIDIPRESENT,
        "No SoundFont could be loaded for MIDI. Name one with soundfont= in the [Sound] section of platform.ini." },
};

} // namespace

// Looks the code up in the table and copies its text, cut to fit, always ending it with a zero. A
// code the module starts to return needs an entry in the table, or callers get FALSE and an empty
// string for it.
BOOL mciGetErrorString(DWORD dwError, LPSTR lpstrBuffer, UINT uLength)
{
    for (const ErrorText& entry : kErrorTexts) {
        // The whole DWORD has to match, not just its low word.
        if (entry.code != dwError)
            continue;
        // Also keeps uLength - 1 below from wrapping around to a huge length when uLength is 0.
        if (lpstrBuffer == nullptr || uLength == 0)
            return FALSE;
        // One character is kept for the final zero: a buffer of 10 gets at most 9 characters of
        // text, and a buffer of 1 gets only the zero, still with TRUE.
        const std::size_t length = std::min<std::size_t>(std::strlen(entry.text), uLength - 1u);
        std::memcpy(lpstrBuffer, entry.text, length);
        lpstrBuffer[length] = '\0';
        return TRUE;
    }
    // No entry matched. The table has none for 0, the success code, so that ends here as well. The
    // buffer is emptied so that a caller who ignores the result does not show old contents.
    if (lpstrBuffer != nullptr && uLength > 0)
        lpstrBuffer[0] = '\0';
    return FALSE;
}
