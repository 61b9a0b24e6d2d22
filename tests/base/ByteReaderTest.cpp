#include "base/ByteReader.h"

#include <gtest/gtest.h>

#include <array>

using platform::base::ByteReader;

namespace {

TEST(ByteReaderTest, ReadsBothByteOrders)
{
    const std::array<std::uint8_t, 12> bytes = {
        0x34, 0x12,             // 0x1234 little-endian
        0x78, 0x56, 0x34, 0x12, // 0x12345678 little-endian
        0x12, 0x34,             // 0x1234 big-endian
        0x12, 0x34, 0x56, 0x78, // 0x12345678 big-endian
    };
    ByteReader reader(bytes);
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    ASSERT_TRUE(reader.readU16le(u16));
    EXPECT_EQ(u16, 0x1234);
    ASSERT_TRUE(reader.readU32le(u32));
    EXPECT_EQ(u32, 0x12345678u);
    ASSERT_TRUE(reader.readU16be(u16));
    EXPECT_EQ(u16, 0x1234);
    ASSERT_TRUE(reader.readU32be(u32));
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_TRUE(reader.atEnd());
}

TEST(ByteReaderTest, FailsAtTheEndWithoutMoving)
{
    const std::array<std::uint8_t, 3> bytes = { 1, 2, 3 };
    ByteReader reader(bytes);
    // The 7 is a marker: a failed read must leave the caller's variable as it was.
    std::uint32_t u32 = 7;
    EXPECT_FALSE(reader.readU32le(u32));
    EXPECT_FALSE(reader.readU32be(u32));
    EXPECT_EQ(u32, 7u);
    EXPECT_EQ(reader.position(), 0u);
    EXPECT_FALSE(reader.skip(4));
    // This leaves one byte of three, too few for 16 bits; the failed read must not consume it.
    EXPECT_TRUE(reader.skip(2));
    std::uint16_t u16 = 0;
    EXPECT_FALSE(reader.readU16le(u16));
    EXPECT_EQ(reader.remaining(), 1u);
}

} // namespace
