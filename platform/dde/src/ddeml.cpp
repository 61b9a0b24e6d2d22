#include "dde/ddeml.h"

#include "ServiceSocket.h"
#include "ServiceStarter.h"
#include "WireFormat.h"
#include "base/Trace.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

using platform::dde::Message;
using platform::dde::MessageType;
using Clock = std::chrono::steady_clock;

// How long a server may take to take up a conversation.
constexpr auto kConnectLimit = std::chrono::seconds(5);

// The string handles belong to the instance and go with it. Its conversations are kept apart in
// State and refer back to it by id, so DdeUninitialize has to remove them itself.
struct Instance {
    UINT lastError = DMLERR_NO_ERROR;
    std::map<HSZ, std::string> strings;
};

struct Conversation {
    DWORD instance = 0;
    int fd = -1;
    std::string service;
    std::string topic;
    // Numbers the execute requests, so that a late answer can be told from the awaited one.
    DWORD nextTransaction = 1;
};

// The process's DDEML state. The calls come from one thread; the lock keeps
// the tables whole should another thread call too.
struct State {
    std::mutex lock;
    // Counting starts at 1, which leaves 0 to mean "no instance" in DdeInitialize.
    DWORD nextInstance = 1;
    // String handles and conversations draw on this one counter; it starts at 1 because 0 is the
    // failure result of the calls that return handles.
    DWORD nextHandle = 1;
    std::map<DWORD, Instance> instances;
    std::map<HCONV, Conversation> conversations;
};

State& state()
{
    static State s;
    return s;
}

Instance* findInstance(DWORD idInst)
{
    // The caller must already hold the lock, which is not recursive. The pointer stays good until
    // the instance is erased, since a map does not move its elements.
    const auto found = state().instances.find(idInst);
    return found != state().instances.end() ? &found->second : nullptr;
}

void setError(DWORD idInst, UINT error)
{
    // An instance that was uninitialized in the meantime has nowhere to keep the error, so it is
    // dropped.
    if (Instance* instance = findInstance(idInst))
        instance->lastError = error;
}

// Waits for the next whole message until the deadline; nullopt on a time-out,
// an error when the peer went away or sent what is not a message.
platform::base::Result<std::optional<Message>> receive(
    int fd, platform::dde::FrameReader& reader, Clock::time_point deadline)
{
    while (true) {
        auto message = TRY(reader.next());
        if (message)
            return message;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return std::optional<Message>();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        pollfd entry { fd, POLLIN, 0 };
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return platform::base::Error(errno);
        if (ready == 0)
            continue;
        BYTE buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return platform::base::Error(got == 0 ? ECONNRESET : errno);
        reader.append(std::span<const BYTE>(buffer, static_cast<std::size_t>(got)));
    }
}

bool send(int fd, const Message& message)
{
    const std::vector<BYTE> frame = platform::dde::encodeMessage(message);
    return platform::dde::sendAll(fd, frame.data(), frame.size());
}

// A socket to the service's server, started on demand when none listens.
int connectStartingServer(const std::string& service)
{
    auto fd = platform::dde::connectToService(service);
    if (!fd && (fd.error().code == ENOENT || fd.error().code == ECONNREFUSED) && platform::dde::startServer(service))
        fd = platform::dde::connectToService(service);
    // A refusal of ours (a directory or a server of another user) is said:
    // the program shows only that the conversation failed.
    if (!fd && fd.error().code == EPERM)
        std::fprintf(stderr, "%s: no DDE conversation with %s: %s\n", program_invocation_short_name, service.c_str(),
            fd.error().describe().c_str());
    return fd ? fd.value() : -1;
}

bool converse(int fd, const std::string& service, const std::string& topic)
{
    // Performs the opening exchange on a connected socket. The socket remains the caller's to
    // close, also on failure.
    Message connect;
    connect.type = MessageType::connect;
    connect.service = service;
    connect.topic = topic;
    if (!send(fd, connect))
        return false;
    platform::dde::FrameReader reader;
    const auto reply = receive(fd, reader, Clock::now() + kConnectLimit);
    // An error, a time-out, a message of another type and a refusal all count as no conversation.
    return reply && reply.value() && reply.value()->type == MessageType::connectReply && reply.value()->accepted;
}

void traceExecute(const Conversation& conversation, const void* data, DWORD size, HDDEDATA result)
{
    const auto* text = static_cast<const char*>(data);
    // The command need not contain a NUL, so the search is bounded by size. The terminator and
    // whatever follows it stay out of the trace.
    const std::size_t length = text != nullptr ? std::find(text, text + size, '\0') - text : 0;
    platform::base::TraceEvent("dde")
        .str("service", conversation.service)
        .str("topic", conversation.topic)
        .str("text", std::string_view(text != nullptr ? text : "", length))
        .num("result", result)
        .write();
}

} // namespace

UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK, DWORD, DWORD)
{
    // The caller's id must be 0 on entry; an id still in use is refused rather than overwritten.
    if (pidInst == nullptr || *pidInst != 0)
        return DMLERR_INVALIDPARAMETER;
    std::lock_guard guard(state().lock);
    const DWORD id = state().nextInstance++;
    state().instances.emplace(id, Instance {});
    *pidInst = id;
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD idInst)
{
    std::lock_guard guard(state().lock);
    if (findInstance(idInst) == nullptr)
        return FALSE;
    auto& conversations = state().conversations;
    // A Conversation does not close its socket when it is destroyed, so that happens here. erase
    // returns the following element, hence the increment only in the other branch.
    for (auto it = conversations.begin(); it != conversations.end();) {
        if (it->second.instance == idInst) {
            ::close(it->second.fd);
            it = conversations.erase(it);
        } else {
            ++it;
        }
    }
    state().instances.erase(idInst);
    return TRUE;
}

HSZ DdeCreateStringHandle(DWORD idInst, LPCSTR psz, int)
{
    std::lock_guard guard(state().lock);
    Instance* instance = findInstance(idInst);
    if (instance == nullptr)
        return 0;
    // encodeMessage would cut a longer name and so ask the server for a different one; it is
    // refused here instead.
    if (psz == nullptr || std::strlen(psz) > platform::dde::kMaxName) {
        instance->lastError = DMLERR_INVALIDPARAMETER;
        return 0;
    }
    // The same text given twice yields two handles, and each is freed on its own.
    const HSZ handle = state().nextHandle++;
    instance->strings.emplace(handle, psz);
    return handle;
}

BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz)
{
    std::lock_guard guard(state().lock);
    Instance* instance = findInstance(idInst);
    return instance != nullptr && instance->strings.erase(hsz) == 1;
}

HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, CONVCONTEXT*)
{
    std::string service;
    std::string topic;
    {
        // The names are copied out so that the lock is free while a server is started and answers,
        // which can take seconds.
        std::lock_guard guard(state().lock);
        Instance* instance = findInstance(idInst);
        if (instance == nullptr)
            return 0;
        const auto serviceName = instance->strings.find(hszService);
        const auto topicName = instance->strings.find(hszTopic);
        if (serviceName == instance->strings.end() || topicName == instance->strings.end()) {
            instance->lastError = DMLERR_INVALIDPARAMETER;
            return 0;
        }
        service = serviceName->second;
        topic = topicName->second;
    }

    const int fd = connectStartingServer(service);
    if (fd < 0 || !converse(fd, service, topic)) {
        if (fd >= 0)
            ::close(fd);
        std::lock_guard guard(state().lock);
        setError(idInst, DMLERR_NO_CONV_ESTABLISHED);
        return 0;
    }

    std::lock_guard guard(state().lock);
    // The instance may have been uninitialized while the lock was free. A conversation added now
    // would miss the clean-up in DdeUninitialize, so its socket is closed at once.
    if (findInstance(idInst) == nullptr) {
        ::close(fd);
        return 0;
    }
    const HCONV handle = state().nextHandle++;
    state().conversations.emplace(handle, Conversation { idInst, fd, service, topic });
    return handle;
}

BOOL DdeDisconnect(HCONV hConv)
{
    std::lock_guard guard(state().lock);
    const auto found = state().conversations.find(hConv);
    if (found == state().conversations.end())
        return FALSE;
    ::close(found->second.fd);
    state().conversations.erase(found);
    return TRUE;
}

HDDEDATA DdeClientTransaction(
    void* pData, DWORD cbData, HCONV hConv, HSZ, UINT, UINT wType, DWORD dwTimeout, DWORD* pdwResult)
{
    if (pdwResult != nullptr)
        *pdwResult = 0;
    Conversation conversation;
    DWORD transaction = 0;
    {
        std::lock_guard guard(state().lock);
        const auto found = state().conversations.find(hConv);
        if (found == state().conversations.end())
            return 0;
        if (wType != XTYP_EXECUTE || dwTimeout == TIMEOUT_ASYNC || (pData == nullptr && cbData > 0)
            || cbData > platform::dde::kMaxBody - 5) {
            setError(found->second.instance, DMLERR_INVALIDPARAMETER);
            return 0;
        }
        conversation = found->second;
        transaction = found->second.nextTransaction++;
    }

    Message execute;
    execute.type = MessageType::execute;
    execute.transaction = transaction;
    execute.command.assign(static_cast<const char*>(pData), cbData);
    UINT error = DMLERR_NO_ERROR;
    WORD answer = 0;
    if (!send(conversation.fd, execute)) {
        error = DMLERR_SERVER_DIED;
    } else {
        // Answers to transactions that timed out before are passed over.
        platform::dde::FrameReader reader;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(dwTimeout);
        while (true) {
            const auto reply = receive(conversation.fd, reader, deadline);
            if (!reply) {
                error = DMLERR_SERVER_DIED;
                break;
            }
            if (!reply.value()) {
                error = DMLERR_EXECACKTIMEOUT;
                break;
            }
            if (reply.value()->type == MessageType::executeReply && reply.value()->transaction == transaction) {
                answer = reply.value()->answer;
                error = (answer & DDE_FACK) ? DMLERR_NO_ERROR
                    : (answer & DDE_FBUSY)  ? DMLERR_BUSY
                                            : DMLERR_NOTPROCESSED;
                break;
            }
        }
    }

    const HDDEDATA result = error == DMLERR_NO_ERROR ? TRUE : 0;
    if (pdwResult != nullptr)
        *pdwResult = answer;
    traceExecute(conversation, pData, cbData, result);
    std::lock_guard guard(state().lock);
    if (error != DMLERR_NO_ERROR)
        setError(conversation.instance, error);
    return result;
}

UINT DdeGetLastError(DWORD idInst)
{
    std::lock_guard guard(state().lock);
    Instance* instance = findInstance(idInst);
    if (instance == nullptr)
        return DMLERR_DLL_NOT_INITIALIZED;
    // Reading the error also resets it, so a second call in a row returns DMLERR_NO_ERROR.
    return std::exchange(instance->lastError, DMLERR_NO_ERROR);
}
