#include "ServiceSocket.h"

#include "base/XdgDirectories.h"
#include "base/ascii.h"

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::dde {
namespace {

constexpr std::size_t kMaxServiceName = 64;

// With no '/' allowed and no leading '.', a name cannot lead out of the services' directory.
bool isServiceName(std::string_view service)
{
    if (service.empty() || service.size() > kMaxServiceName || service.front() == '.')
        return false;
    for (const char c : service) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '.';
        if (!allowed)
            return false;
    }
    return true;
}

std::string ownerName(uid_t uid)
{
    const passwd* user = ::getpwuid(uid);
    return (user != nullptr ? std::string(user->pw_name) + " " : std::string()) + "(uid " + std::to_string(uid) + ")";
}

// The directory exists as a real directory of this user that no one else
// may enter; what is wrong with it is said with its path and owner.
base::Result<void> checkPrivateDirectory(const std::string& directory)
{
    struct stat info {};
    if (::lstat(directory.c_str(), &info) != 0)
        return base::Error(errno);
    std::string wrong;
    if (!S_ISDIR(info.st_mode))
        wrong = "is not a directory";
    else if (info.st_uid != ::geteuid())
        wrong = "belongs to " + ownerName(info.st_uid) + ", not to this user";
    else if ((info.st_mode & 077) != 0)
        wrong = "may be opened by others (mode " + std::to_string((info.st_mode >> 6) & 7)
            + std::to_string((info.st_mode >> 3) & 7) + std::to_string(info.st_mode & 7) + ")";
    if (!wrong.empty())
        return base::Error("the DDE directory " + directory + " " + wrong, EPERM);
    return {};
}

} // namespace

base::Result<std::string> serviceDirectory()
{
    const auto runtime = base::runtimeDirectory();
    const std::string directory
        = runtime ? *runtime + "/ombrelo-dde" : "/tmp/ombrelo-dde-" + std::to_string(::geteuid());
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return base::Error(errno);
    TRY(checkPrivateDirectory(directory));
    return directory;
}

base::Result<std::string> servicePath(std::string_view service)
{
    if (!isServiceName(service))
        return base::Error(EINVAL);
    std::string path = TRY(serviceDirectory());
    path += '/';
    // Upper case makes "Progman" and "PROGMAN" one socket, in line with the server's comparison
    // without regard to case.
    for (const char c : service)
        path += base::asciiUpper(c);
    // A length equal to the array's is refused too, as the NUL needs the last byte.
    if (path.size() >= sizeof(sockaddr_un {}.sun_path))
        return base::Error(ENAMETOOLONG);
    return path;
}

bool peerIsUser(int fd, uid_t uid)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && length == sizeof credentials
        && credentials.uid == uid;
}

base::Result<int> connectToService(std::string_view service)
{
    const std::string path = TRY(servicePath(service));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return base::Error(errno);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        return base::Error(error);
    }
    // Checked before the descriptor is handed out, so nothing is sent to another user's server.
    if (!peerIsUser(fd, ::geteuid())) {
        ::close(fd);
        return base::Error("the server of " + std::string(service) + " runs as another user", EPERM);
    }
    return fd;
}

bool sendAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
        // program. A short send moves on by what was taken; on a non-blocking socket a full buffer
        // counts as failure.
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace platform::dde
