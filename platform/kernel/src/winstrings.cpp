#include "kernel/winstrings.h"

#include "base/ascii.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// One conversion of a format: flags, width, precision and the size prefix.
struct FieldFormat {
    bool leftAlign = false;
    bool zeroPad = false;
    bool alternate = false;
    int width = 0;
    // -1 means that no precision was given; 0 is a real precision with its own effect.
    int precision = -1;
    bool longSize = false;
};

// Appends to a fixed buffer and drops what does not fit.
class Output {
public:
    explicit Output(char* buffer)
        : m_buffer(buffer)
    {
    }
    void put(char c)
    {
        // The last place is kept for the NUL that finish writes, so the caller's buffer must hold
        // WSPRINTF_LIMIT characters. Dropped characters are not counted in the result.
        if (m_length < WSPRINTF_LIMIT - 1)
            m_buffer[m_length++] = c;
    }
    void put(const char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i)
            put(text[i]);
    }
    void fill(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    int finish()
    {
        m_buffer[m_length] = '\0';
        return m_length;
    }

private:
    char* m_buffer;
    int m_length = 0;
};

int parseNumber(const char*& at)
{
    int value = 0;
    while (*at >= '0' && *at <= '9') {
        if (value < 10000) // larger widths are clipped by the output limit anyway
            value = value * 10 + (*at - '0');
        ++at;
    }
    return value;
}

// A number's precision asks for leading zeros; a text's does not.
enum class Field { Number, Text };

void putPadded(
    Output& out, const FieldFormat& field, const char* prefix, const char* body, std::size_t bodyLength, Field kind)
{
    const bool numeric = kind == Field::Number;
    const std::size_t prefixLength = std::strlen(prefix);
    const int precisionZeros = numeric && field.precision > static_cast<int>(bodyLength)
        ? field.precision - static_cast<int>(bodyLength)
        : 0;
    const int used = static_cast<int>(prefixLength + bodyLength) + precisionZeros;
    const int padding = field.width > used ? field.width - used : 0;
    // The 0 flag is ignored for left alignment and when a precision is given.
    const bool zeroFill = field.zeroPad && !field.leftAlign && !(numeric && field.precision >= 0);
    if (!field.leftAlign && !zeroFill)
        out.fill(' ', padding);
    out.put(prefix, prefixLength);
    if (zeroFill)
        out.fill('0', padding);
    out.fill('0', precisionZeros);
    out.put(body, bodyLength);
    if (field.leftAlign)
        out.fill(' ', padding);
}

void putInteger(Output& out, const FieldFormat& field, char conversion, std::va_list& arguments)
{
    std::uint32_t magnitude = 0;
    bool negative = false;
    if (conversion == 'd' || conversion == 'i') {
        const std::int32_t value = field.longSize ? static_cast<std::int32_t>(va_arg(arguments, int))
                                                  : static_cast<std::int16_t>(va_arg(arguments, int));
        negative = value < 0;
        magnitude = negative ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(value))
                             : static_cast<std::uint32_t>(value);
    } else {
        const unsigned raw = va_arg(arguments, unsigned);
        magnitude = field.longSize ? static_cast<std::uint32_t>(raw) : static_cast<std::uint16_t>(raw);
    }
    const unsigned base = (conversion == 'x' || conversion == 'X') ? 16 : 10;
    const char* digits = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[16];
    std::size_t length = 0;
    // Precision 0 prints nothing for the value 0, as in C.
    if (magnitude != 0 || field.precision != 0) {
        char reversed[16];
        do {
            reversed[length++] = digits[magnitude % base];
            magnitude /= base;
        } while (magnitude != 0);
        for (std::size_t i = 0; i < length; ++i)
            text[i] = reversed[length - 1 - i];
    }
    const char* prefix = negative ? "-" : "";
    if (field.alternate && base == 16 && length > 0 && !(length == 1 && text[0] == '0'))
        prefix = conversion == 'X' ? "0X" : "0x";
    putPadded(out, field, prefix, text, length, Field::Number);
}

void putString(Output& out, const FieldFormat& field, const char* text)
{
    if (text == nullptr)
        text = "(null)";
    // The text must end in a NUL even when a precision shortens it. The precision counts bytes, so
    // "%.2s" with "abc" gives "ab".
    std::size_t length = std::strlen(text);
    if (field.precision >= 0 && static_cast<std::size_t>(field.precision) < length)
        length = static_cast<std::size_t>(field.precision);
    putPadded(out, field, "", text, length, Field::Text);
}

} // namespace

int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments)
{
    if (buffer == nullptr)
        return 0;
    Output out(buffer);
    if (format == nullptr)
        return out.finish();
    std::va_list args;
    va_copy(args, arguments);
    for (const char* at = format; *at != '\0'; ++at) {
        if (*at != '%') {
            out.put(*at);
            continue;
        }
        const char* start = at++;
        FieldFormat field;
        for (;; ++at) {
            if (*at == '-')
                field.leftAlign = true;
            else if (*at == '0')
                field.zeroPad = true;
            else if (*at == '#')
                field.alternate = true;
            else
                break;
        }
        field.width = parseNumber(at);
        if (*at == '.') {
            ++at;
            field.precision = parseNumber(at);
        }
        if (*at == 'l' || *at == 'L') {
            field.longSize = true;
            ++at;
        }
        switch (*at) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            putInteger(out, field, *at, args);
            break;
        case 's':
            putString(out, field, va_arg(args, const char*));
            break;
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int));
            putPadded(out, field, "", &c, 1, Field::Text);
            break;
        }
        case '%':
            out.put('%');
            break;
        default:
            // Not a conversion: copied as it stands.
            out.put(start, static_cast<std::size_t>(at - start));
            if (*at == '\0')
                --at;
            else
                out.put(*at);
        }
    }
    va_end(args);
    return out.finish();
}

int wsprintf(LPSTR buffer, LPCSTR format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const int length = wvsprintf(buffer, format, arguments);
    va_end(arguments);
    return length;
}

int lstrlen(LPCSTR text)
{
    return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source)
{
    if (destination == nullptr)
        return nullptr;
    const char* from = source != nullptr ? source : "";
    // memmove allows the two strings to overlap. The destination must have room for the source and
    // its NUL; a null source makes it empty.
    std::memmove(destination, from, std::strlen(from) + 1);
    return destination;
}

int lstrcmpi(LPCSTR left, LPCSTR right)
{
    // Null compares as an empty string, so two nulls are equal.
    return platform::base::compareNoCase(left != nullptr ? left : "", right != nullptr ? right : "");
}
