// The server side of a DDE service: it registers the service's name (its
// socket), accepts conversations on the topics it knows and answers each
// execute with accepted, busy or not processed. Only this user's programs
// may connect; a peer of another user, or one that sends too much, too
// little or what is not a message, is dropped, and the others are served on.
// serve() runs on one thread; stop() may be called from any.
#pragma once

#include "base/Result.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::dde {

struct Message;

class DdeServer {
public:
    enum class Answer { accepted, busy, notProcessed };

    struct Handlers {
        std::function<bool(std::string_view topic)> acceptsTopic;
        // The command as the client sent it, up to its first NUL.
        std::function<Answer(std::string_view topic, std::string_view command)> execute;
    };

    // Fails with EADDRINUSE when another server holds the service.
    static base::Result<std::unique_ptr<DdeServer>> open(std::string_view service, Handlers handlers);
    ~DdeServer();
    DdeServer(const DdeServer&) = delete;
    DdeServer& operator=(const DdeServer&) = delete;

    // Serves until stop(), or until no peer has been connected for idleLimit.
    // The name is given up before the last waiting peers are served, so a
    // client that finds no server can start a new one.
    void serve(std::chrono::milliseconds idleLimit);
    void stop();

private:
    struct Peer;

    DdeServer(std::string service, std::string socketPath, int lockFd, int listenFd, int wakeFds[2], Handlers handlers);
    void acceptPeers();
    // False when the peer is to be dropped.
    bool readFrom(Peer& peer);
    bool answer(Peer& peer, const Message& message);
    void dropStalePeers(std::chrono::steady_clock::time_point now);
    void giveUpName();

    std::string m_service;
    std::string m_socketPath;
    int m_lockFd;
    int m_listenFd;
    int m_wakeRead;
    int m_wakeWrite;
    Handlers m_handlers;
    std::map<int, std::unique_ptr<Peer>> m_peers;
};

} // namespace platform::dde
