#include "base/Trace.h"

#include "base/FileOpening.h"
#include "base/Result.h"
#include "base/utf8.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::base {
namespace {

const auto processStart = std::chrono::steady_clock::now();

std::FILE* openTrace(const char* path)
{
    const auto fd = openOwnFileForWriting(path, O_APPEND);
    if (!fd) {
        std::fprintf(stderr, "%s: the trace %s is not written: %s\n", program_invocation_short_name, path,
            fd.error().describe().c_str());
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd.value(), "a");
    if (file == nullptr)
        ::close(fd.value());
    return file;
}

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
                file = openTrace(path);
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

std::string escaped(unsigned char c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
    return buffer;
}

} // namespace

std::string jsonQuote(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            // A byte that is not part of well-formed UTF-8 (a text in a
            // Windows code page) is written as the character of its number.
            const std::size_t length = utf8SequenceLength(text, at);
            if (length == 0) {
                out += escaped(c);
            } else {
                out.append(text.substr(at, length));
                at += length - 1;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += escaped(c);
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

std::int64_t traceClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart)
        .count();
}

void TraceEvent::write()
{
    auto& trace = traceFile();
    std::lock_guard lock(trace.mutex);
    std::FILE* file = trace.get();
    if (file == nullptr)
        return;
    const std::string line = m_json + ",\"t\":" + std::to_string(traceClockMs()) + "}\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fflush(file);
}

} // namespace platform::base
