#include "ProgramIdentity.h"

#include "base/ByteReader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace progman {
namespace {

constexpr std::string_view kMarker = "OmbreloDesktopId";
constexpr std::uint32_t kMaxNameLength = 255;
constexpr std::uint32_t kMaxIconLength = 1 << 20;
// No program of ours is larger; a larger file is not read whole.
constexpr std::uintmax_t kMaxProgramSize = 256u << 20;
constexpr std::uint8_t kPngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

// A desktop entry's name: letters, digits, '.', '_' and '-'.
bool isEntryName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
            || c == '-';
    });
}

bool readCounted(platform::base::ByteReader& reader, std::uint32_t most, std::string& out)
{
    std::uint32_t length = 0;
    std::span<const std::uint8_t> bytes;
    if (!reader.readU32le(length) || length > most || !reader.take(length, bytes))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

std::optional<ProgramIdentity> parseProgramIdentity(std::span<const std::uint8_t> bytes)
{
    const auto found = std::search(bytes.begin(), bytes.end(), kMarker.begin(), kMarker.end(),
        [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); });
    if (found == bytes.end())
        return std::nullopt;
    platform::base::ByteReader reader(bytes.subspan(static_cast<std::size_t>(found - bytes.begin()) + kMarker.size()));
    ProgramIdentity identity;
    if (!readCounted(reader, kMaxNameLength, identity.entryName) || !isEntryName(identity.entryName)
        || !readCounted(reader, kMaxIconLength, identity.iconPng))
        return std::nullopt;
    // A picture that is not a PNG one is left out; the name still holds.
    if (!std::string_view(identity.iconPng)
             .starts_with(std::string_view(reinterpret_cast<const char*>(kPngSignature), sizeof kPngSignature)))
        identity.iconPng.clear();
    return identity;
}

// Only a regular file is read: a command line may name a FIFO or a device,
// which would never end or never open.
std::optional<ProgramIdentity> readProgramIdentity(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::vector<std::uint8_t> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0
        && static_cast<std::uintmax_t>(info.st_size) <= kMaxProgramSize) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return parseProgramIdentity(bytes);
}

} // namespace progman
