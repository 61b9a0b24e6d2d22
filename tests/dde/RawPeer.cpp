// A DDE peer that another user runs: it connects to the socket given, asks
// for a conversation on TESTSVC's "Topic" and sends an execute at once,
// without the client library's own checks. Exits 0 when the server closed
// the connection without a word, 1 when it answered, 2 when it could not
// even connect.
#include "WireFormat.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2 || std::strlen(argv[1]) >= sizeof(sockaddr_un {}.sun_path))
        return 2;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, argv[1]);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return 2;

    platform::dde::Message connect;
    connect.service = "TESTSVC";
    connect.topic = "Topic";
    platform::dde::Message execute;
    execute.type = platform::dde::MessageType::execute;
    execute.transaction = 1;
    execute.command = std::string("[FromAnotherUser()]", 20);
    std::vector<BYTE> frames = platform::dde::encodeMessage(connect);
    const std::vector<BYTE> second = platform::dde::encodeMessage(execute);
    frames.insert(frames.end(), second.begin(), second.end());
    if (::send(fd, frames.data(), frames.size(), MSG_NOSIGNAL) < 0)
        return 0; // closed already
    char buffer[16];
    return ::recv(fd, buffer, sizeof buffer, 0) <= 0 ? 0 : 1;
}
