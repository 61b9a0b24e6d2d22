// Trace events of the window system. Kept apart from the Qt code (Qt's
// "emit" keyword would clash with TraceEvent::emit).
#pragma once

#include "user/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::user {

bool tracing();
// {"ev":"window","title":...} when a top-level window is shown or retitled.
void traceWindow(HWND hwnd);
// {"ev":"msgbox",...} when a box shows (no result) and when it is answered.
void traceMessageBox(const std::string& caption, const std::string& text, UINT style, std::optional<int> result);
void traceDialogEvent(UINT templateId, const std::string& caption,
    const std::vector<std::pair<std::string, std::string>>& texts, const std::vector<std::int64_t>& disabled);
void traceEndDialog(UINT templateId, int code);

} // namespace platform::user
