// mciSendCommand: reads the command's parameter record, carries the command
// out on the device, and reports it to the trace and the recording hook.
// Commands come from the GUI thread.
#include "mci/mmsystem.h"

#include "DeviceTable.h"
#include "DriverLoader.h"
#include "ElementPath.h"
#include "Notifier.h"
#include "SoundSettings.h"
#include "base/ascii.h"
#include "base/Trace.h"
#include "dos/DosPath.h"
#include "mci/CommandHook.h"

namespace platform::mci {
namespace {

// Not owned; null when no hook is set.
CommandHook* g_hook = nullptr;

const char* commandName(UINT message)
{
    switch (message) {
    case MCI_OPEN:
        return "MCI_OPEN";
    case MCI_CLOSE:
        return "MCI_CLOSE";
    case MCI_PLAY:
        return "MCI_PLAY";
    case MCI_STOP:
        return "MCI_STOP";
    case MCI_SET:
        return "MCI_SET";
    case MCI_STATUS:
        return "MCI_STATUS";
    default:
        return "unknown";
    }
}

std::string extensionOf(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < dos::lastNameOffset(path))
        return {};
    return path.substr(dot + 1);
}

template <typename Record>
Record* record(DWORD_PTR param)
{
    return reinterpret_cast<Record*>(param);
}

bool onlyFlags(DWORD flags, DWORD allowed)
{
    return (flags & ~allowed) == 0;
}

// The driver's device for an open device, made by the first command that
// needs it; that also loads the driver and opens the output. Returns 0 or
// an MCIERR_ code.
DWORD attach(OpenDevice& open)
{
    // Loading the driver and starting the output happen once per open device; later commands stop
    // here.
    if (open.device)
        return 0;
    Driver* driver = soundDriver();
    if (driver == nullptr)
        return MCIERR_CANNOT_LOAD_DRIVER;
    // The output opens with the device, so the first play starts at once.
    if (!driver->startOutput())
        return MCIERR_HARDWARE;
    open.device = driver->createDevice(open.typeName, open.id);
    return 0;
}

// Settles the type first, from the type ID, the type name or the element's extension, then makes
// the table entry and opens the element on it. The caller's record gets the new ID only on
// success.
DWORD openDevice(DWORD flags, MCI_OPEN_PARMS* parms, CommandRecord& call)
{
    if (parms == nullptr)
        return MCIERR_NULL_PARAMETER_BLOCK;
    // MCI_OPEN_TYPE_ID only says how lpstrDeviceType is to be read, so it is refused without
    // MCI_OPEN_TYPE.
    if (!onlyFlags(flags, MCI_NOTIFY | MCI_WAIT | MCI_OPEN_ELEMENT | MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID)
        || ((flags & MCI_OPEN_TYPE_ID) && !(flags & MCI_OPEN_TYPE)))
        return MCIERR_FLAGS_NOT_COMPATIBLE;

    std::string typeName;
    if (flags & MCI_OPEN_TYPE_ID) {
        // With a type ID the pointer field holds a number, whose low word is the type; it must not
        // be dereferenced.
        call.typeId = LOWORD(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parms->lpstrDeviceType)));
        if (call.typeId == MCI_DEVTYPE_WAVEFORM_AUDIO)
            typeName = "waveaudio";
        else if (call.typeId == MCI_DEVTYPE_SEQUENCER)
            typeName = "sequencer";
        else
            return MCIERR_INVALID_DEVICE_NAME;
    } else if (flags & MCI_OPEN_TYPE) {
        if (parms->lpstrDeviceType == nullptr)
            return MCIERR_MISSING_PARAMETER;
        call.deviceType = parms->lpstrDeviceType;
        typeName = base::toLower(call.deviceType);
    }
    if (flags & MCI_OPEN_ELEMENT) {
        if (parms->lpstrElementName == nullptr || *parms->lpstrElementName == '\0')
            return MCIERR_FILENAME_REQUIRED;
        call.element = parms->lpstrElementName;
        // A type given by the caller wins; the extension decides only when there is none or its
        // name is empty.
        if (typeName.empty()) {
            auto device = deviceForExtension(extensionOf(call.element));
            if (!device)
                return MCIERR_EXTENSION_NOT_FOUND;
            typeName = *device;
        }
    }
    if (typeName.empty())
        return MCIERR_MISSING_PARAMETER;
    // Also catches a name that came from the extension lookup.
    if (typeName != "waveaudio" && typeName != "sequencer")
        return MCIERR_INVALID_DEVICE_NAME;

    // A device opened by type alone needs nothing of the driver yet.
    DeviceTable& table = DeviceTable::instance();
    // The entry comes before the driver's device, which is created with its ID.
    OpenDevice* open = table.create(typeName);
    if (open == nullptr)
        return MCIERR_OUT_OF_MEMORY;
    DWORD error = 0;
    if (!call.element.empty()) {
        const auto path = elementPath(call.element);
        // Done before the path is judged, so a driver or output failure is reported ahead of a
        // missing file.
        error = attach(*open);
        if (error == 0)
            error = path ? open->device->openElement(*path) : MCIERR_FILE_NOT_FOUND;
    }
    if (error != 0) {
        // Frees the ID and destroys the driver's device if one was made.
        table.remove(open->id);
        return error;
    }
    parms->wDeviceID = open->id;
    call.openedId = open->id;
    return 0;
}

DWORD playDevice(DriverDevice& device, DWORD flags, MCI_PLAY_PARMS* parms, CommandRecord& call)
{
    if (!onlyFlags(flags, MCI_NOTIFY | MCI_WAIT | MCI_FROM | MCI_TO))
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    // A plain play may come without a record. Past this check, each flag that reads a field below
    // implies that parms is not null.
    if (parms == nullptr && (flags & (MCI_NOTIFY | MCI_FROM | MCI_TO)))
        return MCIERR_NULL_PARAMETER_BLOCK;
    // Null stands for a position not given, which differs from a given 0; the hook's record holds
    // 0 for both.
    const DWORD* from = (flags & MCI_FROM) ? &parms->dwFrom : nullptr;
    const DWORD* to = (flags & MCI_TO) ? &parms->dwTo : nullptr;
    call.from = from != nullptr ? *from : 0;
    call.to = to != nullptr ? *to : 0;
    const bool notify = (flags & MCI_NOTIFY) != 0;
    const DWORD error = device.play(from, to, notify ? LOWORD(parms->dwCallback) : 0, notify);
    // Blocks the calling thread until the play ends, and only if it started.
    if (error == 0 && (flags & MCI_WAIT))
        device.waitUntilDone();
    return error;
}

DWORD statusDevice(DriverDevice& device, DWORD flags, MCI_STATUS_PARMS* parms, CommandRecord& call)
{
    if (!onlyFlags(flags, MCI_NOTIFY | MCI_WAIT | MCI_STATUS_ITEM))
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    if (parms == nullptr)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_STATUS_ITEM))
        return MCIERR_MISSING_PARAMETER;
    call.item = parms->dwItem;
    switch (parms->dwItem) {
    case MCI_STATUS_LENGTH:
        // Only the length needs an element; the other items are answered without one.
        if (!device.hasElement())
            return MCIERR_NONAPPLICABLE_FUNCTION;
        parms->dwReturn = device.length();
        break;
    case MCI_STATUS_POSITION:
        parms->dwReturn = device.position();
        break;
    case MCI_STATUS_MODE:
        parms->dwReturn = device.playing() ? MCI_MODE_PLAY : MCI_MODE_STOP;
        break;
    case MCI_STATUS_READY:
        parms->dwReturn = TRUE;
        break;
    case MCI_STATUS_TIME_FORMAT:
        parms->dwReturn = device.timeFormat();
        break;
    default:
        // Leaves the caller's dwReturn untouched.
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
    call.returned = parms->dwReturn;
    return 0;
}

DWORD setDevice(DriverDevice& device, DWORD flags, MCI_SET_PARMS* parms, CommandRecord& call)
{
    // Other MCI_SET_ flags name settings the devices do not have, hence a different error from the
    // other commands' flag checks.
    if (!onlyFlags(flags, MCI_NOTIFY | MCI_WAIT | MCI_SET_TIME_FORMAT))
        return MCIERR_UNSUPPORTED_FUNCTION;
    if (parms == nullptr)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_SET_TIME_FORMAT))
        return MCIERR_MISSING_PARAMETER;
    call.timeFormat = parms->dwTimeFormat;
    return device.setTimeFormat(parms->dwTimeFormat);
}

DWORD dispatch(UINT deviceId, UINT message, DWORD flags, DWORD_PTR param, CommandRecord& call)
{
    if (message == MCI_OPEN)
        return openDevice(flags, record<MCI_OPEN_PARMS>(param), call);
    if (message != MCI_CLOSE && message != MCI_PLAY && message != MCI_STOP && message != MCI_SET
        && message != MCI_STATUS)
        return MCIERR_UNRECOGNIZED_COMMAND;
    OpenDevice* open = DeviceTable::instance().find(deviceId);
    if (open == nullptr)
        return MCIERR_INVALID_DEVICE_ID;
    if ((flags & MCI_NOTIFY) && param == 0)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (message == MCI_CLOSE) {
        if (!onlyFlags(flags, MCI_NOTIFY | MCI_WAIT))
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        if (open->device)
            open->device->close();
        DeviceTable::instance().remove(deviceId);
        return 0;
    }
    if (const DWORD error = attach(*open); error != 0)
        return error;
    DriverDevice* device = open->device.get();
    switch (message) {
    case MCI_STOP:
        if (!onlyFlags(flags, MCI_NOTIFY | MCI_WAIT))
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        device->stop();
        return 0;
    case MCI_PLAY:
        return playDevice(*device, flags, record<MCI_PLAY_PARMS>(param), call);
    case MCI_SET:
        return setDevice(*device, flags, record<MCI_SET_PARMS>(param), call);
    default:
        return statusDevice(*device, flags, record<MCI_STATUS_PARMS>(param), call);
    }
}

void trace(const CommandRecord& call)
{
    base::TraceEvent event("mci");
    event.num("dev", call.device)
        .str("cmd", commandName(call.message))
        .num("flags", call.flags)
        .num("result", call.result);
    switch (call.message) {
    case MCI_OPEN:
        if (!call.element.empty())
            event.str("element", call.element);
        event.num("id", call.openedId);
        break;
    case MCI_STATUS:
        event.num("item", call.item).num("return", call.returned);
        break;
    case MCI_SET:
        event.num("format", call.timeFormat);
        break;
    case MCI_PLAY:
        if (call.flags & MCI_FROM)
            event.num("from", call.from);
        if (call.flags & MCI_TO)
            event.num("to", call.to);
        break;
    default:
        break;
    }
    event.write();
}

} // namespace

// The hook is borrowed: it must outlive every command sent while it is set. Null removes it.
void setCommandHook(CommandHook* hook)
{
    g_hook = hook;
}

} // namespace platform::mci

using namespace platform::mci;

DWORD mciSendCommand(UINT wDeviceID, UINT uMsg, DWORD dwFlags, DWORD_PTR dwParam)
{
    CommandRecord call;
    call.device = wDeviceID;
    call.message = uMsg;
    call.flags = dwFlags;
    // Read whatever the flags say, so a parameter that is not 0 must point to a record that starts
    // with the callback.
    if (dwParam != 0)
        call.callback = reinterpret_cast<const MCI_GENERIC_PARMS*>(dwParam)->dwCallback;

    // Taken once, so the same hook sees the command's start and its end.
    CommandHook* hook = g_hook;
    // When the hook takes the command as a failure, nothing is carried out or notified, but the
    // trace and the hook still get the record.
    if (hook == nullptr || !hook->takeFailure(uMsg, call.result)) {
        call.result = dispatch(wDeviceID, uMsg, dwFlags, dwParam, call);
        // A command with notify answers at once; a play answers when it ends.
        if (call.result == 0 && (dwFlags & MCI_NOTIFY) && uMsg != MCI_PLAY) {
            // For an open, wDeviceID is not the new device; its ID is known only from the record.
            const UINT device = uMsg == MCI_OPEN ? call.openedId : wDeviceID;
            // Without the driver, no play can be pending.
            if (Driver* driver = loadedSoundDriver()) {
                // Close and stop end the play themselves, which aborts its pending notification,
                // so none is left to supersede.
                if (uMsg != MCI_CLOSE && uMsg != MCI_STOP)
                    driver->supersede(device);
                // Held until the end of this block, so it covers the post below.
                auto lock = driver->lockNotifications();
                postNotify(LOWORD(call.callback), MCI_NOTIFY_SUCCESSFUL, device);
            } else {
                postNotify(LOWORD(call.callback), MCI_NOTIFY_SUCCESSFUL, device);
            }
        }
    }
    trace(call);
    if (hook != nullptr)
        hook->record(call);
    return call.result;
}
