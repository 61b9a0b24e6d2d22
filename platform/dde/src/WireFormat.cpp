/*
 * Turns a Message into a length-prefixed frame and back. Encoding builds the body first, since the
 * prefix needs its size. On the receiving side append collects the bytes, and next cuts one body
 * at a time off the front and has decodeBody parse it. The switches in encodeMessage and
 * decodeBody must agree field by field, so a new message type needs a case in both.
 */
#include "WireFormat.h"

#include "base/ByteReader.h"

#include <cerrno>

namespace platform::dde {
namespace {

constexpr std::size_t kLengthSize = 4;

void putWord(std::vector<BYTE>& out, WORD value)
{
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>(value >> 8));
}

void putDword(std::vector<BYTE>& out, DWORD value)
{
    // The lowest byte goes first: 0x00010203 is sent as 03 02 01 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<BYTE>((value >> shift) & 0xFF));
}

void putName(std::vector<BYTE>& out, const std::string& name)
{
    // The length is narrowed to 16 bits, so callers must keep names below 65536 bytes;
    // encodeMessage cuts them to kMaxName.
    putWord(out, static_cast<WORD>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

bool readName(base::ByteReader& reader, std::string& name)
{
    WORD length = 0;
    std::span<const BYTE> bytes;
    if (!reader.readU16le(length) || length > kMaxName || !reader.take(length, bytes))
        return false;
    name.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

std::vector<BYTE> encodeMessage(const Message& message)
{
    std::vector<BYTE> body;
    body.push_back(static_cast<BYTE>(message.type));
    switch (message.type) {
    case MessageType::connect:
        putName(body, message.service.substr(0, kMaxName));
        putName(body, message.topic.substr(0, kMaxName));
        break;
    case MessageType::connectReply:
        body.push_back(message.accepted ? 1 : 0);
        break;
    case MessageType::execute:
        putDword(body, message.transaction);
        body.insert(body.end(), message.command.begin(), message.command.end());
        break;
    case MessageType::executeReply:
        putDword(body, message.transaction);
        putWord(body, message.answer);
        break;
    }
    std::vector<BYTE> frame;
    frame.reserve(kLengthSize + body.size());
    putDword(frame, static_cast<DWORD>(body.size()));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

std::optional<Message> decodeBody(std::span<const BYTE> body)
{
    base::ByteReader reader(body);
    BYTE type = 0;
    if (!reader.readByte(type))
        return std::nullopt;
    Message message;
    message.type = static_cast<MessageType>(type);
    switch (message.type) {
    case MessageType::connect:
        if (!readName(reader, message.service) || !readName(reader, message.topic))
            return std::nullopt;
        break;
    case MessageType::connectReply: {
        BYTE accepted = 0;
        if (!reader.readByte(accepted) || accepted > 1)
            return std::nullopt;
        message.accepted = accepted == 1;
        break;
    }
    case MessageType::execute: {
        std::span<const BYTE> command;
        // The command carries no length of its own: it is whatever the body holds after the
        // transaction, possibly nothing.
        if (!reader.readU32le(message.transaction) || !reader.take(reader.remaining(), command))
            return std::nullopt;
        message.command.assign(command.begin(), command.end());
        break;
    }
    case MessageType::executeReply:
        if (!reader.readU32le(message.transaction) || !reader.readU16le(message.answer))
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    // Bytes left over make the body malformed. An execute has taken the whole rest as its command
    // by now, so this concerns the other types.
    if (!reader.atEnd())
        return std::nullopt;
    return message;
}

void FrameReader::append(std::span<const BYTE> bytes)
{
    if (!m_failed)
        m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

base::Result<std::optional<Message>> FrameReader::next()
{
    if (m_failed)
        return base::Error(EPROTO);
    if (m_buffer.size() < kLengthSize)
        return std::optional<Message>();
    const DWORD length = static_cast<DWORD>(m_buffer[0]) | (static_cast<DWORD>(m_buffer[1]) << 8)
        | (static_cast<DWORD>(m_buffer[2]) << 16) | (static_cast<DWORD>(m_buffer[3]) << 24);
    // The length is judged before the body has arrived; otherwise an absurd one would keep the
    // caller collecting bytes for a frame that cannot be valid.
    if (length == 0 || length > kMaxBody) {
        m_failed = true;
        m_buffer.clear();
        return base::Error(EPROTO);
    }
    // A ConnectReply has a body of 2 bytes, so 6 must be present. With 5 the buffer stays as it
    // is, and the caller tries again after the next append.
    if (m_buffer.size() < kLengthSize + length)
        return std::optional<Message>();
    // Decoding has to come before the erase, because the span points into m_buffer. Bytes of a
    // following frame then move to the front for the next call.
    auto message = decodeBody(std::span<const BYTE>(m_buffer).subspan(kLengthSize, length));
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(kLengthSize + length));
    if (!message) {
        m_failed = true;
        m_buffer.clear();
        return base::Error(EPROTO);
    }
    return message;
}

} // namespace platform::dde
