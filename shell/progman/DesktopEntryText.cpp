/*
 * Converts text to and from the forms that desktop entry values need. isRepresentable is the check
 * to make first, since escapeValue copies bytes it has no escape for and would let control
 * characters or broken UTF-8 through. execValue quotes its arguments and then applies escapeValue
 * to the result; unescapeValue undoes only that outer layer. slugOf stands apart and reduces a
 * name to small letters, digits and dashes.
 */
#include "DesktopEntryText.h"

#include "base/ascii.h"

namespace progman {
namespace {

constexpr std::size_t kMaxSlug = 32;

// The length of the UTF-8 sequence at text[at], 0 when it is not valid.
std::size_t sequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned value = 0;
    if (byte < 0x80)
        return 1;
    if ((byte & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, value = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, value = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, value = byte & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range: the bytes C0 AF decode
    // to 0x2F, below the two-byte minimum of 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool isRepresentable(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F)
            return false;
        const std::size_t length = sequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string escapeValue(std::string_view text)
{
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        case ' ':
            // Spaces at either end would be lost as padding, so " a b " becomes "\sa b\s".
            value += (i == 0 || i + 1 == text.size()) ? "\\s" : " ";
            break;
        default:
            value += c;
        }
    }
    return value;
}

std::string unescapeValue(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        default:
            // Covers the doubled backslash; an unknown escape loses its backslash and keeps its
            // letter.
            text += value[i];
        }
    }
    return text;
}

std::string execValue(const std::vector<std::string>& arguments)
{
    std::string command;
    for (const std::string& argument : arguments) {
        if (!command.empty())
            command += ' ';
        // Quoted even when empty, so an empty argument still keeps its place as "".
        command += '"';
        for (const char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                command += '\\';
            command += c;
            // A single percent sign would start a field code in an Exec value, so "100%" is
            // written as "100%%".
            if (c == '%')
                command += '%';
        }
        command += '"';
    }
    // The string escapes apply on top: a literal backslash inside quotes is
    // four backslashes in the file.
    return escapeValue(command);
}

std::string slugOf(std::string_view name)
{
    std::string slug;
    bool pendingDash = false;
    for (const char c : name) {
        const char lower = platform::base::asciiLower(c);
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
            // A run of other characters gives one dash, and none at the start or end: " Ombrelo --
            // 2!" becomes "ombrelo-2".
            if (pendingDash && !slug.empty())
                slug += '-';
            pendingDash = false;
            slug += lower;
        } else {
            pendingDash = true;
        }
        // Tested after a dash and letter may have been added together, so a slug of 31 can still
        // grow to 33.
        if (slug.size() >= kMaxSlug)
            break;
    }
    // Different names can share a slug: "Foo!" and "foo" both give "foo", and names without ASCII
    // letters or digits all give "x".
    return slug.empty() ? "x" : slug;
}

} // namespace progman
