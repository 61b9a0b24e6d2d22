/*
 * Reports window, message box and dialog activity as kernel::TraceEvent records, built by chained
 * calls and sent by emit, with tracing() checked first so that nothing is gathered while tracing
 * is off.
 */
#include "Trace.h"

#include "kernel/trace.h"
#include "user/window.h"

namespace platform::user {

bool tracing()
{
    return kernel::traceEnabled();
}

void traceWindow(HWND hwnd)
{
    if (!tracing())
        return;
    // One byte more than the reported length holds the terminating null, so an empty title still
    // gets a valid buffer.
    std::vector<char> title(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1);
    GetWindowText(hwnd, title.data(), static_cast<int>(title.size()));
    kernel::TraceEvent("window").str("title", title.data()).emit();
}

void traceMessageBox(const std::string& caption, const std::string& text, UINT style, std::optional<int> result)
{
    if (!tracing())
        return;
    kernel::TraceEvent event("msgbox");
    event.str("caption", caption).str("text", text).num("style", style);
    // An empty optional leaves the field out, so an answer of 0 still differs from no answer.
    if (result)
        event.num("result", *result);
    event.emit();
}

void traceDialogEvent(UINT templateId, const std::string& caption,
    const std::vector<std::pair<std::string, std::string>>& texts, const std::vector<std::int64_t>& disabled)
{
    if (tracing())
        kernel::TraceEvent("dialog").num("id", templateId).str("caption", caption).object("texts", texts).list("disabled", disabled).emit();
}

void traceEndDialog(UINT templateId, int code)
{
    if (tracing())
        kernel::TraceEvent("enddialog").num("id", templateId).num("code", code).emit();
}

} // namespace platform::user
