// SHA-256 (FIPS 180-4) of a byte span, as 64 lower-case hex digits.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform::base {

std::string sha256Hex(std::span<const std::uint8_t> bytes);

} // namespace platform::base
