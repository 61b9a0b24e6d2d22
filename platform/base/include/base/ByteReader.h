// A bounded big/little-endian reader over a byte span. Every read reports
// failure at the end of the data instead of reading past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::base {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    // Cannot wrap below zero, because the position never passes the size.
    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    std::size_t position() const { return m_pos; }
    bool atEnd() const { return m_pos == m_bytes.size(); }

    bool readByte(std::uint8_t& value)
    {
        if (remaining() < 1)
            return false;
        value = m_bytes[m_pos++];
        return true;
    }

    bool peekByte(std::uint8_t& value) const
    {
        if (remaining() < 1)
            return false;
        value = m_bytes[m_pos];
        return true;
    }

    bool readU16be(std::uint16_t& value)
    {
        if (remaining() < 2)
            return false;
        // Bytes 0x12 0x34 give 0x1234.
        value = static_cast<std::uint16_t>(m_bytes[m_pos] << 8 | m_bytes[m_pos + 1]);
        m_pos += 2;
        return true;
    }

    bool readU32be(std::uint32_t& value)
    {
        if (remaining() < 4)
            return false;
        // Each byte is widened before its shift: a plain byte is promoted to int, where 0x80 << 24
        // would reach the sign bit.
        value = static_cast<std::uint32_t>(m_bytes[m_pos]) << 24 | static_cast<std::uint32_t>(m_bytes[m_pos + 1]) << 16
            | static_cast<std::uint32_t>(m_bytes[m_pos + 2]) << 8 | m_bytes[m_pos + 3];
        m_pos += 4;
        return true;
    }

    bool readU16le(std::uint16_t& value)
    {
        if (remaining() < 2)
            return false;
        value = static_cast<std::uint16_t>(m_bytes[m_pos + 1] << 8 | m_bytes[m_pos]);
        m_pos += 2;
        return true;
    }

    bool readU32le(std::uint32_t& value)
    {
        if (remaining() < 4)
            return false;
        value = static_cast<std::uint32_t>(m_bytes[m_pos + 3]) << 24
            | static_cast<std::uint32_t>(m_bytes[m_pos + 2]) << 16 | static_cast<std::uint32_t>(m_bytes[m_pos + 1]) << 8
            | m_bytes[m_pos];
        m_pos += 4;
        return true;
    }

    // A MIDI variable-length quantity: at most four bytes, seven bits each.
    bool readVarLen(std::uint32_t& value)
    {
        // Bytes 0x81 0x48 give 1, then 1 << 7 | 0x48 = 200. Unlike the fixed-size reads, a failure
        // here keeps the bytes already consumed and leaves a partial value.
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t byte = 0;
            if (!readByte(byte))
                return false;
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return true;
        }
        // The fourth byte still had its continuation bit set.
        return false;
    }

    bool take(std::size_t count, std::span<const std::uint8_t>& out)
    {
        // Comparing count with what is left, not position plus count with the size, keeps a huge
        // count from overflowing. On failure out is untouched.
        if (remaining() < count)
            return false;
        out = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return true;
    }

    bool skip(std::size_t count)
    {
        if (remaining() < count)
            return false;
        m_pos += count;
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

} // namespace platform::base
