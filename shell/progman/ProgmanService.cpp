/*
 * Carries out command texts on the groups and brings the menu files and the state file in line
 * with them. The constructor loads the groups from the state file; execute() parses a text,
 * applies its commands to a copy and hands that to write(), which prepares all files before it
 * commits the first. m_groups is replaced only after write() succeeds, because write() derives the
 * old set of files from it. The functions from handlers() lead DDE requests into execute().
 */
#include "ProgmanService.h"

#include "GroupState.h"
#include "base/AtomicFile.h"
#include "base/ascii.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace progman {
namespace {

using Answer = platform::dde::DdeServer::Answer;

// A file that cannot be opened gives an empty text, which parses to no groups; a first start
// therefore needs no special case.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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
        // The text is a view that need not end in a zero byte, so its length is passed along.
        std::fprintf(stderr, "progman: refused %.*s: %s\n", static_cast<int>(text.size()), text.data(),
            commands.error().text.c_str());
        return Answer::notProcessed;
    }
    // The copy also carries the place a ReplaceItem left, so the AddItem that fills it may come in
    // a later text.
    ProgramGroups changed = m_groups;
    for (const ProgmanCommand& command : commands.value()) {
        if (const auto applied = changed.apply(command); !applied) {
            std::fprintf(stderr, "progman: refused [%s]: %s\n", command.name.c_str(), applied.error().text.c_str());
            return Answer::notProcessed;
        }
    }
    // Must come before the assignment: once m_groups held the new groups, the files of removed
    // items could no longer be found.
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
    bool written = true;
    for (auto& file : prepared)
        written = file.commit() && written;
    // Only paths this service would have written for the old groups are candidates, so foreign
    // files in the same directories stay. A path in both sets has just been replaced and must not
    // be unlinked.
    for (const auto& [path, text] : oldFiles)
        if (!newFiles.contains(path))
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
