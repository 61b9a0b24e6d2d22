// What a program file says of itself on the desktop: the desktop entry its
// windows belong to and its own icon, as a program of ours embeds them (a
// marker, then the name and a PNG picture, each after its 32-bit
// little-endian length). The group server gives them to a menu item that
// names no icon, as Program Manager shows a program's own icon.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace progman {

struct ProgramIdentity {
    std::string entryName; // the window class of its windows
    std::string iconPng;   // the bytes of a PNG picture
};

// The identity in a program file's bytes, or nothing when it holds none or
// what follows the marker does not read as one.
std::optional<ProgramIdentity> parseProgramIdentity(std::span<const std::uint8_t> bytes);
// The identity in the program file at a Linux path.
std::optional<ProgramIdentity> readProgramIdentity(const std::string& path);

} // namespace progman
