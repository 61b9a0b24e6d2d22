#include "base/ansi.h"

#include "base/utf8.h"

#include <array>
#include <locale.h>
#include <optional>
#include <wctype.h>

namespace platform::base {
namespace {

// 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

std::optional<unsigned char> cp1252Byte(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character of a text: its code point, its length in bytes, and
// whether it was read as Windows-1252.
struct Character {
    char32_t code;
    std::size_t length;
    bool cp1252;
};

Character characterAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return { lead, 1, false };
    const std::size_t length = utf8SequenceLength(text, at);
    if (length == 0)
        return { cp1252Character(lead), 1, true };
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return { code, length, false };
}

// The C library's Unicode case tables; ASCII alone should the locale be
// missing.
locale_t unicodeLocale()
{
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

enum class Case { Upper, Lower };

char32_t mapCase(char32_t c, Case wanted)
{
    const bool upper = wanted == Case::Upper;
    if (const locale_t locale = unicodeLocale())
        return static_cast<char32_t>(
            upper ? ::towupper_l(static_cast<wint_t>(c), locale) : ::towlower_l(static_cast<wint_t>(c), locale));
    if (upper && c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    if (!upper && c >= 'A' && c <= 'Z')
        return c - 'A' + 'a';
    return c;
}

std::string mapText(std::string_view text, Case wanted)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        const char32_t mapped = mapCase(c.code, wanted);
        if (!c.cp1252)
            appendUtf8(out, mapped);
        else if (const auto byte = cp1252Byte(mapped))
            out += static_cast<char>(*byte);
        else
            out += text[at]; // its other case is not in the code page
        at += c.length;
    }
    return out;
}

} // namespace

char32_t cp1252Character(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

std::string ansiToUtf8(std::string_view text)
{
    if (isValidUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        if (c.cp1252)
            appendUtf8(out, c.code);
        else
            out.append(text.substr(at, c.length));
        at += c.length;
    }
    return out;
}

std::string ansiUpper(std::string_view text)
{
    return mapText(text, Case::Upper);
}

bool ansiEqualsNoCase(std::string_view left, std::string_view right)
{
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size()) {
        const Character a = characterAt(left, l);
        const Character b = characterAt(right, r);
        if (a.code != b.code && mapCase(a.code, Case::Lower) != mapCase(b.code, Case::Lower)
            && mapCase(a.code, Case::Upper) != mapCase(b.code, Case::Upper))
            return false;
        l += a.length;
        r += b.length;
    }
    return l == left.size() && r == right.size();
}

} // namespace platform::base
