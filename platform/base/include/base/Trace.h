// Diagnostic trace: when OMBRELO_TRACE names a file, each event is appended to
// it as one JSON object a line and flushed at once. Every object carries "ev"
// and "t" (milliseconds since the process started). Texts are JSON strings
// of valid UTF-8 whatever bytes they are given: a byte that is not part of
// well-formed UTF-8 is escaped as \u00XX. A new trace file gets the user's
// umask; one that another user owns, or reached through another user's
// symbolic link, is not written (said on standard error). Safe to call from
// any thread; lines never interleave.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::base {

class TraceEvent {
public:
    explicit TraceEvent(std::string_view name);
    TraceEvent& str(std::string_view key, std::string_view value);
    TraceEvent& num(std::string_view key, std::int64_t value);
    TraceEvent& list(std::string_view key, const std::vector<std::int64_t>& values);
    // A JSON object of string values, for control texts keyed by identifier.
    TraceEvent& object(std::string_view key, const std::vector<std::pair<std::string, std::string>>& members);
    // Writes the event when tracing is on; does nothing otherwise.
    void write();

private:
    std::string m_json;
};

bool traceEnabled();
// Milliseconds since the process started: the clock of every event's "t".
std::int64_t traceClockMs();
std::string jsonQuote(std::string_view text);

} // namespace platform::base
