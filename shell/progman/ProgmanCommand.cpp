#include "ProgmanCommand.h"

#include <cerrno>

namespace progman {
namespace {

using platform::base::Error;
using platform::base::Result;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Parser {
public:
    explicit Parser(std::string_view text)
        : m_text(text)
    {
    }

    Result<std::vector<ProgmanCommand>> commands()
    {
        std::vector<ProgmanCommand> commands;
        skipBlanks();
        while (!atEnd()) {
            commands.push_back(TRY(command()));
            skipBlanks();
        }
        // Reached with an empty text or one of blanks alone.
        if (commands.empty())
            return fail("no command");
        return commands;
    }

private:
    Result<ProgmanCommand> command()
    {
        if (!take('['))
            return fail("a command starts with '['");
        skipBlanks();
        ProgmanCommand command;
        while (!atEnd() && isNameCharacter(peek()))
            command.name += m_text[m_at++];
        if (command.name.empty())
            return fail("a command has a name");
        skipBlanks();
        if (take('(')) {
            // At least one parameter is read after '(': "[ExitProgman()]" has one empty parameter,
            // "[ExitProgman]" has none, and "(a,,b)" gives three with the middle one empty.
            do
                command.parameters.push_back(TRY(parameter()));
            while (take(','));
            if (!take(')'))
                return fail("parameters end with ')'");
            skipBlanks();
        }
        if (!take(']'))
            return fail("a command ends with ']'");
        return command;
    }

    Result<std::string> parameter()
    {
        skipBlanks();
        std::string value;
        if (take('"')) {
            // Two quotes within the quotes stand for one.
            for (;;) {
                while (!atEnd() && peek() != '"')
                    value += m_text[m_at++];
                if (!take('"'))
                    return fail("a quoted parameter ends with '\"'");
                if (!take('"'))
                    break;
                value += '"';
            }
            skipBlanks();
            if (atEnd() || (peek() != ',' && peek() != ')'))
                return fail("a quoted parameter is followed by ',' or ')'");
            return value;
        }
        while (!atEnd() && peek() != ',' && peek() != ')')
            value += m_text[m_at++];
        while (!value.empty() && isBlank(value.back()))
            value.pop_back();
        return value;
    }

    static bool isNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    bool atEnd() const { return m_at >= m_text.size(); }
    // Valid only while atEnd() is false; callers test that first.
    char peek() const { return m_text[m_at]; }
    bool take(char c)
    {
        if (atEnd() || peek() != c)
            return false;
        ++m_at;
        return true;
    }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(peek()))
            ++m_at;
    }
    // The position given is where reading stopped, which for an unclosed quote is the end of the
    // text.
    Error fail(const char* what) const
    {
        return Error(std::string(what) + " (at byte " + std::to_string(m_at) + ")", EINVAL);
    }

    // Not owned: the text must outlive the parser. The commands returned hold copies, so they do
    // not depend on it.
    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

Result<std::vector<ProgmanCommand>> parseProgmanCommands(std::string_view text)
{
    return Parser(text).commands();
}

} // namespace progman
