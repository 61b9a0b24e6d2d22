#include "ProgmanService.h"

#include "GroupState.h"
#include "base/AtomicFile.h"
#include "base/FileOpening.h"
#include "base/ascii.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

namespace progman {
namespace {

using Answer = platform::dde::DdeServer::Answer;

// The state file's text; "" when there is none, or when it is no regular
// file (a FIFO would block the server).
std::string readText(const std::string& path)
{
    const auto fd = platform::base::openRegularFile(path);
    if (!fd)
        return {};
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd.value(), buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd.value());
    return text;
}

// A new file beside its place (made when missing), holding text.
platform::base::Result<platform::base::AtomicFile> prepareFile(const std::string& path, std::string_view text)
{
    // With an error code the call reports a failure here instead of throwing; a directory that
    // already exists is no error.
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    if (made)
        return platform::base::Error(made.value());
    auto file = TRY(platform::base::AtomicFile::create(path));
    TRY(file.write(text));
    return file;
}

// A symbolic link at path to target, replacing what was there in one step.
platform::base::Result<void> placeLink(const std::string& path, const std::string& target)
{
    std::error_code error;
    if (std::filesystem::read_symlink(path, error) == target)
        return {};
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        return platform::base::Error(error.value());
    const std::string temporary = path + ".new";
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        return platform::base::Error(failure);
    }
    return {};
}

} // namespace

ProgmanService::ProgmanService(MenuLocations locations, std::string statePath)
    : m_locations(std::move(locations))
    , m_statePath(std::move(statePath))
    , m_groups(parseGroupState(readText(m_statePath)))
{
}

Answer ProgmanService::execute(std::string_view text)
{
    const auto commands = parseProgmanCommands(text);
    if (!commands) {
        std::fprintf(stderr, "progman: refused %.*s: %s\n", static_cast<int>(text.size()), text.data(),
            commands.error().text.c_str());
        return Answer::notProcessed;
    }
    ProgramGroups changed = m_groups;
    for (const ProgmanCommand& command : commands.value()) {
        if (const auto applied = changed.apply(command); !applied) {
            // An installer replaces an item that may not be there yet: that
            // refusal is expected and nothing has failed.
            const bool nothingToReplace
                = applied.error().code == ENOENT && platform::base::equalsNoCase(command.name, "ReplaceItem");
            if (!nothingToReplace)
                std::fprintf(stderr, "progman: refused [%s]: %s\n", command.name.c_str(), applied.error().text.c_str());
            return Answer::notProcessed;
        }
    }
    if (!write(changed))
        return Answer::notProcessed;
    m_groups = std::move(changed);
    return Answer::accepted;
}

// Every new file is written beside its place first; only when all are
// written do they replace the old ones, and the files of removed groups and
// items go. The state file comes last.
bool ProgmanService::write(const ProgramGroups& groups)
{
    const auto oldFiles = menuFiles(m_groups, m_locations);
    const auto newFiles = menuFiles(groups, m_locations);
    std::vector<platform::base::AtomicFile> prepared;
    for (const auto& [path, text] : newFiles) {
        auto file = prepareFile(path, text);
        if (!file) {
            std::fprintf(stderr, "progman: cannot write %s: %s\n", path.c_str(), file.error().describe().c_str());
            return false;
        }
        prepared.push_back(std::move(file).value());
    }
    auto state = prepareFile(m_statePath, groupStateText(groups));
    if (!state) {
        std::fprintf(stderr, "progman: cannot write %s: %s\n", m_statePath.c_str(), state.error().describe().c_str());
        return false;
    }
    // The links before the entries that name them.
    const auto newLinks = programLinks(groups, m_locations);
    for (const auto& [path, target] : newLinks) {
        if (const auto placed = placeLink(path, target); !placed) {
            std::fprintf(stderr, "progman: cannot link %s: %s\n", path.c_str(), placed.error().describe().c_str());
            return false;
        }
    }
    bool written = true;
    for (auto& file : prepared)
        written = file.commit() && written;
    for (const auto& [path, text] : oldFiles)
        if (!newFiles.contains(path))
            ::unlink(path.c_str());
    for (const auto& [path, target] : programLinks(m_groups, m_locations))
        if (!newLinks.contains(path))
            ::unlink(path.c_str());
    return state->commit() && written;
}

// The second function keeps a pointer to this service, which must outlive the handlers and stay at
// its address. The topic is matched without regard to ASCII case.
platform::dde::DdeServer::Handlers ProgmanService::handlers()
{
    return { [](std::string_view topic) { return platform::base::equalsNoCase(topic, "PROGMAN"); },
        [this](std::string_view, std::string_view command) { return execute(command); } };
}

} // namespace progman
