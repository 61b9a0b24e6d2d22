#include "WireFormat.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::dde;

TEST(WireFormat, MessagesReadBackAsTheyWereSent)
{
    Message connect;
    connect.type = MessageType::connect;
    connect.service = "PROGMAN";
    connect.topic = "PROGMAN";
    Message execute;
    execute.type = MessageType::execute;
    execute.transaction = 0x01020304;
    // The length 24 takes in the 22 visible characters, the written NUL and the literal's own
    // terminator, so the command must survive with zeros inside it. Without the length the string
    // would stop at 22.
    execute.command = std::string("[CreateGroup(Ombrelo)]\0", 24);
    Message reply;
    reply.type = MessageType::executeReply;
    reply.transaction = 7;
    reply.answer = 0x8000;

    FrameReader reader;
    for (const Message* message : { &connect, &execute, &reply }) {
        const std::vector<BYTE> frame = encodeMessage(*message);
        // Byte by byte, as a slow peer sends.
        for (const BYTE byte : frame) {
            ASSERT_TRUE(reader.next());
            reader.append(std::span<const BYTE>(&byte, 1));
        }
        auto got = reader.next();
        ASSERT_TRUE(got && got.value());
        EXPECT_EQ(got.value()->type, message->type);
        EXPECT_EQ(got.value()->service, message->service);
        EXPECT_EQ(got.value()->topic, message->topic);
        EXPECT_EQ(got.value()->transaction, message->transaction);
        EXPECT_EQ(got.value()->command, message->command);
        EXPECT_EQ(got.value()->answer, message->answer);
        EXPECT_FALSE(reader.partial());
    }
}

TEST(WireFormat, MalformedFramesFailTheStreamForGood)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // A frame is a four-byte length, low byte first, then a body that opens with its type. The
    // second and third rows hold a length alone (0x00010001 is 65537), so they must fail before a
    // body byte arrives.
    const Case cases[] = {
        { "empty body", { 0, 0, 0, 0 } },
        { "body over the limit", { 0x01, 0x00, 0x01, 0x00 } },
        { "huge length", { 0xFF, 0xFF, 0xFF, 0xFF } },
        { "unknown type", { 1, 0, 0, 0, 9 } },
        { "connect short of its topic", { 5, 0, 0, 0, 1, 1, 0, 'A', 2 } },
        { "connect with bytes after it", { 8, 0, 0, 0, 1, 1, 0, 'A', 1, 0, 'B', 'x' } },
        { "name over 255 bytes", { 4, 0, 0, 0, 1, 0, 1, 0 } },
        { "reply neither yes nor no", { 2, 0, 0, 0, 2, 7 } },
        { "execute without its transaction", { 3, 0, 0, 0, 3, 1, 2 } },
        { "execute reply cut short", { 6, 0, 0, 0, 4, 1, 0, 0, 0, 0x80 } },
    };
    for (const Case& c : cases) {
        FrameReader reader;
        reader.append(c.bytes);
        EXPECT_FALSE(reader.next()) << c.name;
        // Good bytes after bad ones change nothing.
        Message connect;
        connect.service = "S";
        reader.append(encodeMessage(connect));
        EXPECT_FALSE(reader.next()) << c.name;
    }
}

// A connect frame whose service name is `length` bytes long, topic "T".
std::vector<BYTE> connectWithServiceOf(std::size_t length)
{
    std::vector<BYTE> body = { 1, static_cast<BYTE>(length & 0xFF), static_cast<BYTE>(length >> 8) };
    body.insert(body.end(), length, 'S');
    body.insert(body.end(), { 1, 0, 'T' });
    std::vector<BYTE> frame(4 + body.size());
    frame[0] = static_cast<BYTE>(body.size() & 0xFF);
    frame[1] = static_cast<BYTE>(body.size() >> 8);
    std::copy(body.begin(), body.end(), frame.begin() + 4);
    return frame;
}

TEST(WireFormat, NamesOfUpTo255BytesPassAndOneByteMoreFailsTheStream)
{
    FrameReader longest;
    longest.append(connectWithServiceOf(255));
    auto got = longest.next();
    ASSERT_TRUE(got && got.value());
    EXPECT_EQ(got.value()->service, std::string(255, 'S'));
    EXPECT_EQ(got.value()->topic, "T");

    FrameReader tooLong;
    tooLong.append(connectWithServiceOf(256));
    EXPECT_FALSE(tooLong.next());
}
