#include "CommandLine.h"

#include "dos/DosPath.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace progman {
namespace {

using platform::base::Error;
using platform::base::Result;

bool hasExtension(std::string_view dosPath)
{
    return dosPath.find('.', platform::dos::lastNameOffset(dosPath)) != std::string_view::npos;
}

Result<std::string> existing(std::string_view dosPath, mode_t kind, const char* what);

std::optional<std::string> executableAt(std::string_view dosPath)
{
    const auto file = existing(dosPath, S_IFREG, "file");
    // Being a regular file is not enough; this process must also be allowed to execute it.
    if (!file || ::access(file->c_str(), X_OK) != 0)
        return std::nullopt;
    return file.value();
}

std::optional<std::string> findProgram(std::string_view dosPath)
{
    if (dosPath.empty())
        return std::nullopt;
    if (auto program = executableAt(dosPath))
        return program;
    if (!hasExtension(dosPath))
        return executableAt(std::string(dosPath) + ".exe");
    return std::nullopt;
}

void appendArguments(std::string_view text, std::vector<std::string>& arguments)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        // The last word has no space after it: find gives npos, which min turns into the end of
        // the text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        at = end;
    }
}

// The Linux path of what dosPath names, when it exists and is of the kind.
Result<std::string> existing(std::string_view dosPath, mode_t kind, const char* what)
{
    const auto location = platform::dos::resolveDosPath(dosPath);
    struct stat info {};
    if (!location || !location->exists() || ::stat(location->linuxPath.c_str(), &info) != 0
        || (info.st_mode & S_IFMT) != kind)
        return Error("no " + std::string(what) + " " + std::string(dosPath), ENOENT);
    return location->linuxPath;
}

} // namespace

Result<std::vector<std::string>> resolveCommandLine(std::string_view commandLine)
{
    std::vector<std::string> command;
    if (!commandLine.empty() && commandLine.front() == '"') {
        const std::size_t close = commandLine.find('"', 1);
        if (close == std::string_view::npos)
            return Error("the program's name has no closing quote", EINVAL);
        const auto program = findProgram(commandLine.substr(1, close - 1));
        if (!program)
            return Error("no program " + std::string(commandLine.substr(1, close - 1)), ENOENT);
        command.push_back(*program);
        appendArguments(commandLine.substr(close + 1), command);
        return command;
    }
    // The whole line first, then each shorter start that ends before a space.
    for (std::size_t end = commandLine.size(); end > 0;) {
        // For "c:\my dir\app.exe /x" the whole line fails first, then "c:\my dir\app.exe" is found
        // and " /x" is left for the arguments.
        if (const auto program = findProgram(commandLine.substr(0, end))) {
            command.push_back(*program);
            appendArguments(commandLine.substr(end), command);
            return command;
        }
        // Searching from end - 1 gives a space before the current end, so the start shrinks on
        // every pass and the loop ends.
        const std::size_t space = commandLine.rfind(' ', end - 1);
        if (space == std::string_view::npos)
            break;
        end = space;
    }
    return Error("no program in " + std::string(commandLine), ENOENT);
}

Result<std::string> resolveDirectory(std::string_view dosPath)
{
    return existing(dosPath, S_IFDIR, "directory");
}

Result<std::string> resolveFile(std::string_view dosPath)
{
    return existing(dosPath, S_IFREG, "file");
}

} // namespace progman
