#include "dde/DdeServer.h"

#include "ServiceSocket.h"
#include "WireFormat.h"
#include "base/ascii.h"
#include "dde/ddeml.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform::dde {
namespace {

using Clock = std::chrono::steady_clock;

// A peer must say what it wants, and finish a frame it has begun, this soon;
// a conversation may rest longer between commands.
constexpr auto kHandshakeLimit = std::chrono::seconds(5);
constexpr auto kPartialFrameLimit = std::chrono::seconds(5);
constexpr auto kConversationIdleLimit = std::chrono::seconds(30);
// Further connections are accepted and closed at once, so they do not wait in the backlog.
constexpr std::size_t kMaxPeers = 32;
constexpr int kListenBacklog = 16;

WORD answerFlags(DdeServer::Answer answer)
{
    switch (answer) {
    case DdeServer::Answer::accepted:
        return static_cast<WORD>(DDE_FACK);
    case DdeServer::Answer::busy:
        return static_cast<WORD>(DDE_FBUSY);
    case DdeServer::Answer::notProcessed:
        break;
    }
    return static_cast<WORD>(DDE_FNOTPROCESSED);
}

base::Result<int> listenAt(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return base::Error(errno);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // A socket left by a server that died goes; the lock says none runs.
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::chmod(path.c_str(), 0600) != 0
        || ::listen(fd, kListenBacklog) != 0) {
        const int error = errno;
        ::close(fd);
        return base::Error(error);
    }
    return fd;
}

// The lock that makes this process the service's one server. A server that
// ends removes its lock file while it holds it, so a lock won on a file
// that is no longer the one under the name is tried again.
base::Result<int> lockName(const std::string& lockPath, std::string_view service)
{
    for (;;) {
        const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lockFd < 0)
            return base::Error(errno);
        if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            ::close(lockFd);
            return base::Error("another server serves " + std::string(service), EADDRINUSE);
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(lockFd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino)
            return lockFd;
        ::close(lockFd);
    }
}

} // namespace

struct DdeServer::Peer {
    int fd = -1;
    FrameReader reader;
    std::optional<std::string> topic; // once the conversation is accepted
    // The moment at which the peer is dropped unless a complete message moves it.
    Clock::time_point deadline;
};

base::Result<std::unique_ptr<DdeServer>> DdeServer::open(std::string_view service, Handlers handlers)
{
    const std::string path = TRY(servicePath(service));
    const std::string lockPath = path + ".lock";
    const int lockFd = TRY(lockName(lockPath, service));
    auto listenFd = listenAt(path);
    if (!listenFd) {
        ::unlink(lockPath.c_str());
        ::close(lockFd);
        return listenFd.error();
    }
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        ::close(listenFd.value());
        ::unlink(lockPath.c_str());
        ::close(lockFd);
        return base::Error(error);
    }
    return std::unique_ptr<DdeServer>(
        new DdeServer(std::string(service), path, lockFd, listenFd.value(), wake, std::move(handlers)));
}

DdeServer::DdeServer(
    std::string service, std::string socketPath, int lockFd, int listenFd, int wakeFds[2], Handlers handlers)
    : m_service(std::move(service))
    , m_socketPath(std::move(socketPath))
    , m_lockFd(lockFd)
    , m_listenFd(listenFd)
    , m_wakeRead(wakeFds[0])
    , m_wakeWrite(wakeFds[1])
    , m_handlers(std::move(handlers))
{
}

DdeServer::~DdeServer()
{
    giveUpName();
    for (const auto& [fd, peer] : m_peers)
        ::close(fd);
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
}

void DdeServer::stop()
{
    const char byte = 1;
    // A failed write on a full pipe does no harm, since the pipe is then readable already. The
    // byte is not read back, so a stop() made before serve() still ends it on its first pass.
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &byte, 1);
}

void DdeServer::serve(std::chrono::milliseconds idleLimit)
{
    Clock::time_point idleSince = Clock::now();
    bool stopped = false;
    while (!stopped && (m_listenFd >= 0 || !m_peers.empty())) {
        std::vector<pollfd> watched { { m_wakeRead, POLLIN, 0 } };
        // The listening socket goes ahead of the peers, so new connections are accepted before any
        // peer is closed in the same pass and cannot reuse a descriptor whose old entry is still
        // to come.
        if (m_listenFd >= 0)
            watched.push_back({ m_listenFd, POLLIN, 0 });
        Clock::time_point wakeAt = m_peers.empty() ? idleSince + idleLimit : Clock::time_point::max();
        for (const auto& [fd, peer] : m_peers) {
            watched.push_back({ fd, POLLIN, 0 });
            wakeAt = std::min(wakeAt, peer->deadline);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - Clock::now());
        // The added millisecond makes up for the fraction cut off: 4.7 ms left gives 4 + 1 = 5, so
        // poll() does not wake just short of the deadline and spin. The lower bound matters
        // because a negative time-out would wait forever.
        const long long waitMs = std::clamp<long long>(wait.count() + 1, 0, 60'000);
        const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(waitMs));
        if (ready < 0 && errno != EINTR)
            break;

        for (const pollfd& entry : watched) {
            if (entry.revents == 0)
                continue;
            if (entry.fd == m_wakeRead) {
                stopped = true;
            } else if (entry.fd == m_listenFd) {
                acceptPeers();
            } else if (const auto found = m_peers.find(entry.fd); found != m_peers.end() && !readFrom(*found->second)) {
                ::close(entry.fd);
                m_peers.erase(found);
            }
        }
        const Clock::time_point now = Clock::now();
        // Done after the reads, so a message that has just arrived moves its peer's deadline
        // first.
        dropStalePeers(now);
        if (!m_peers.empty())
            idleSince = now;
        else if (m_listenFd >= 0 && now - idleSince >= idleLimit) {
            // Peers that connected before the name went are still served.
            ::unlink(m_socketPath.c_str());
            // The path is already gone, so new clients find no server, while those in the backlog
            // are taken before the listening socket closes. The loop then goes on until the last
            // peer leaves.
            acceptPeers();
            giveUpName();
        }
    }
    giveUpName();
}

void DdeServer::acceptPeers()
{
    // The socket is non-blocking, so this empties the backlog and ends when accept4() has nothing
    // more.
    while (true) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!peerIsUser(fd, ::geteuid()) || m_peers.size() >= kMaxPeers) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->fd = fd;
        peer->deadline = Clock::now() + kHandshakeLimit;
        m_peers.emplace(fd, std::move(peer));
    }
}

bool DdeServer::readFrom(Peer& peer)
{
    BYTE buffer[4096];
    // One read a pass is enough: poll() reports the peer again while bytes remain, and the other
    // peers get their turn.
    const ssize_t got = ::recv(peer.fd, buffer, sizeof buffer, 0);
    if (got < 0)
        return errno == EAGAIN || errno == EINTR;
    if (got == 0)
        return false;
    const bool wasPartial = peer.reader.partial();
    peer.reader.append(std::span<const BYTE>(buffer, static_cast<std::size_t>(got)));
    while (true) {
        // An error means the bytes are no valid message and drops the peer; an empty value means
        // the next frame is not complete yet.
        auto message = peer.reader.next();
        if (!message)
            return false;
        if (!message.value())
            break;
        if (!answer(peer, *message.value()))
            return false;
        peer.deadline = Clock::now() + (peer.topic ? kConversationIdleLimit : kHandshakeLimit);
    }
    // Set only when a frame begins, so later pieces of it do not extend the time. A conversation
    // with 30 seconds to rest thus has 5 once it has sent half a frame.
    if (peer.reader.partial() && !wasPartial)
        peer.deadline = std::min(peer.deadline, Clock::now() + kPartialFrameLimit);
    return true;
}

bool DdeServer::answer(Peer& peer, const Message& message)
{
    Message reply;
    if (message.type == MessageType::connect && !peer.topic) {
        reply.type = MessageType::connectReply;
        reply.accepted = base::equalsNoCase(message.service, m_service) && m_handlers.acceptsTopic
            && m_handlers.acceptsTopic(message.topic);
        if (reply.accepted)
            peer.topic = message.topic;
    } else if (message.type == MessageType::execute && peer.topic) {
        const std::string_view command(
            message.command.data(), std::min(message.command.find('\0'), message.command.size()));
        reply.type = MessageType::executeReply;
        reply.transaction = message.transaction;
        reply.answer
            = answerFlags(m_handlers.execute ? m_handlers.execute(*peer.topic, command) : Answer::notProcessed);
    } else {
        return false; // out of turn, or a message only a server sends
    }
    const std::vector<BYTE> frame = encodeMessage(reply);
    return sendAll(peer.fd, frame.data(), frame.size()) && (reply.type != MessageType::connectReply || reply.accepted);
}

void DdeServer::dropStalePeers(Clock::time_point now)
{
    for (auto it = m_peers.begin(); it != m_peers.end();) {
        if (now >= it->second->deadline) {
            ::close(it->first);
            it = m_peers.erase(it);
        } else {
            ++it;
        }
    }
}

void DdeServer::giveUpName()
{
    if (m_listenFd < 0)
        return;
    ::unlink(m_socketPath.c_str());
    ::close(m_listenFd);
    m_listenFd = -1;
    ::unlink((m_socketPath + ".lock").c_str());
    ::close(m_lockFd);
    m_lockFd = -1;
}

} // namespace platform::dde
