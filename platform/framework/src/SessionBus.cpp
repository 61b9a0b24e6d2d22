#include "SessionBus.h"

#include "base/XdgDirectories.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::framework {

namespace {

// A value of a bus address, its %-escapes undone; nullopt where one is
// broken.
std::optional<std::string> unescaped(const std::string& value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            text += value[i];
            continue;
        }
        unsigned int byte = 0;
        const char* digits = value.data() + i + 1;
        // Both digits must lie inside the value and be hexadecimal: "%2F" gives "/", while "%2" at
        // the end or "%2G" fails.
        if (i + 2 >= value.size() || std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2)
            return std::nullopt;
        text += static_cast<char>(byte);
        i += 2;
    }
    return text;
}

} // namespace

std::string unixSocketOfBusAddress(const std::string& address)
{
    const std::string entry = address.substr(0, address.find(';'));
    if (!entry.starts_with("unix:"))
        return {};
    // Walks the comma-separated pairs after "unix:". For "unix:guid=1,path=/a" the first pair
    // spans 5 to 11 and is passed over; the next starts at 12 and gives "/a".
    for (std::size_t start = 5; start < entry.size();) {
        const std::size_t end = std::min(entry.find(',', start), entry.size());
        const std::string pair = entry.substr(start, end - start);
        const bool abstract = pair.starts_with("abstract=");
        if (abstract || pair.starts_with("path=")) {
            const auto name = unescaped(pair.substr(pair.find('=') + 1));
            if (!name || name->empty())
                return {};
            return abstract ? std::string(1, '\0') + *name : *name;
        }
        start = end + 1;
    }
    return {};
}

bool sessionBusAnswers()
{
    std::string socketName;
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        socketName = unixSocketOfBusAddress(address);
    else if (const auto runtime = base::runtimeDirectory())
        socketName = *runtime + "/bus";
    sockaddr_un where {};
    if (socketName.empty() || socketName.size() >= sizeof where.sun_path)
        return false;
    where.sun_family = AF_UNIX;
    std::memcpy(where.sun_path, socketName.data(), socketName.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socketName.size());
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&where), length) == 0;
    ::close(fd);
    return answers;
}

} // namespace platform::framework
