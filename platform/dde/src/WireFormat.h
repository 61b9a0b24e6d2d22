// The bytes a DDE client and server exchange over their socket. Every
// message is a frame: a little-endian 32-bit body length (1 to kMaxBody),
// then the body, whose first byte is the message type:
//
//   Connect        1, u16 service length, service, u16 topic length, topic
//   ConnectReply   2, u8 accepted (0 or 1)
//   Execute        3, u32 transaction, the command bytes
//   ExecuteReply   4, u32 transaction, u16 answer flags (DDE_FACK...)
//
// A body that does not have exactly the size its type and lengths give is
// malformed, and so is an unknown type: the reader then fails for good, and
// the peer is dropped.
#pragma once

#include "base/Result.h"
#include "kernel/wintypes.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::dde {

constexpr std::size_t kMaxBody = 64 * 1024;
constexpr std::size_t kMaxName = 255;

enum class MessageType : BYTE { connect = 1, connectReply = 2, execute = 3, executeReply = 4 };

struct Message {
    MessageType type = MessageType::connect;
    std::string service;   // connect
    std::string topic;     // connect
    bool accepted = false; // connectReply
    DWORD transaction = 0; // execute, executeReply
    std::string command;   // execute: the bytes as sent, NUL included
    WORD answer = 0;       // executeReply
};

std::vector<BYTE> encodeMessage(const Message& message);

// Takes the bytes of a stream as they arrive and hands out whole messages.
// It holds at most one frame, so a peer cannot make it grow without bound.
class FrameReader {
public:
    void append(std::span<const BYTE> bytes);
    // The next whole message, nullopt while it has not all arrived, or the
    // error (EPROTO) once the stream is malformed.
    base::Result<std::optional<Message>> next();
    // Whether part of a frame is waiting for the rest.
    bool partial() const { return !m_buffer.empty(); }

private:
    std::vector<BYTE> m_buffer;
    bool m_failed = false;
};

// One body, without its length prefix; nullopt when it is malformed.
std::optional<Message> decodeBody(std::span<const BYTE> body);

} // namespace platform::dde
