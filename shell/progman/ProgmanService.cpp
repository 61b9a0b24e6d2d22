#include "ProgmanService.h"

#include "AtomicFile.h"
#include "GroupState.h"
#include "base/ascii.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace progman {
namespace {

using Answer = platform::dde::DdeServer::Answer;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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
    std::vector<std::pair<std::string, std::string>> prepared;
    const auto discard = [&] {
        for (const auto& [temporary, path] : prepared)
            ::unlink(temporary.c_str());
    };
    for (const auto& [path, text] : newFiles) {
        const auto temporary = prepareFile(path, text);
        if (!temporary) {
            std::fprintf(stderr, "progman: cannot write %s: %s\n", path.c_str(), std::strerror(temporary.error().code));
            discard();
            return false;
        }
        prepared.emplace_back(temporary.value(), path);
    }
    const auto state = prepareFile(m_statePath, groupStateText(groups));
    if (!state) {
        std::fprintf(stderr, "progman: cannot write %s: %s\n", m_statePath.c_str(), std::strerror(state.error().code));
        discard();
        return false;
    }
    bool written = true;
    for (const auto& [temporary, path] : prepared)
        written = commitFile(temporary, path) && written;
    for (const auto& [path, text] : oldFiles)
        if (!newFiles.contains(path))
            ::unlink(path.c_str());
    return commitFile(state.value(), m_statePath) && written;
}

platform::dde::DdeServer::Handlers ProgmanService::handlers()
{
    return { [](std::string_view topic) { return platform::base::equalsNoCase(topic, "PROGMAN"); },
        [this](std::string_view, std::string_view command) { return execute(command); } };
}

} // namespace progman
