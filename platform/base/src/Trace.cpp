#include "base/Trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::base {
namespace {

const auto processStart = std::chrono::steady_clock::now();

// The trace file, opened on first use. Guarded by the mutex.
struct TraceFile {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool opened = false;

    std::FILE* get()
    {
        if (!opened) {
            opened = true;
            if (const char* path = std::getenv("OMBRELO_TRACE"); path != nullptr && *path != '\0')
                file = std::fopen(path, "a");
        }
        return file;
    }
    ~TraceFile()
    {
        if (file != nullptr)
            std::fclose(file);
    }
};

TraceFile& traceFile()
{
    static TraceFile instance;
    return instance;
}

} // namespace

std::string jsonQuote(std::string_view text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

bool traceEnabled()
{
    auto& trace = traceFile();
    std::lock_guard lock(trace.mutex);
    return trace.get() != nullptr;
}

TraceEvent::TraceEvent(std::string_view name)
{
    m_json = "{\"ev\":" + jsonQuote(name);
}

TraceEvent& TraceEvent::str(std::string_view key, std::string_view value)
{
    m_json += "," + jsonQuote(key) + ":" + jsonQuote(value);
    return *this;
}

TraceEvent& TraceEvent::num(std::string_view key, std::int64_t value)
{
    m_json += "," + jsonQuote(key) + ":" + std::to_string(value);
    return *this;
}

TraceEvent& TraceEvent::list(std::string_view key, const std::vector<std::int64_t>& values)
{
    m_json += "," + jsonQuote(key) + ":[";
    for (std::size_t i = 0; i < values.size(); ++i)
        m_json += (i == 0 ? "" : ",") + std::to_string(values[i]);
    m_json += "]";
    return *this;
}

TraceEvent& TraceEvent::object(std::string_view key, const std::vector<std::pair<std::string, std::string>>& members)
{
    m_json += "," + jsonQuote(key) + ":{";
    for (std::size_t i = 0; i < members.size(); ++i)
        m_json += (i == 0 ? "" : ",") + jsonQuote(members[i].first) + ":" + jsonQuote(members[i].second);
    m_json += "}";
    return *this;
}

void TraceEvent::write()
{
    auto& trace = traceFile();
    std::lock_guard lock(trace.mutex);
    std::FILE* file = trace.get();
    if (file == nullptr)
        return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart);
    const std::string line = m_json + ",\"t\":" + std::to_string(elapsed.count()) + "}\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fflush(file);
}

} // namespace platform::base
