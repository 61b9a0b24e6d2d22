// The program groups the server keeps: named groups of items, each item a
// program to start in a directory. Commands change them one at a time; a
// command that cannot be carried out changes nothing. The active group is
// the one the last CreateGroup or ShowGroup named; AddItem, ReplaceItem and
// DeleteItem work on it.
#pragma once

#include "ProgmanCommand.h"
#include "base/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace progman {

struct ProgramItem {
    std::string name;
    std::string slug;                 // unique in its group; names its file
    std::vector<std::string> command; // the program's Linux path, then its arguments
    std::string directory;            // the Linux directory it starts in
    std::string icon;                 // the Linux path of an image, or empty
    // What the program file says of itself (read again when the state is
    // read): the window class its windows have, and its own icon, a PNG
    // picture, which the item shows when it names no image.
    std::string windowClass;
    std::string programIcon;
};

// Takes the window class and own icon from the item's program file.
void readIdentityOf(ProgramItem& item);

struct ProgramGroup {
    std::string name;
    std::string slug; // unique among the groups; names its files
    std::vector<ProgramItem> items;
};

class ProgramGroups {
public:
    ProgramGroups() = default;
    ProgramGroups(std::vector<ProgramGroup> groups, std::string activeSlug);

    platform::base::Result<void> apply(const ProgmanCommand& command);

    const std::vector<ProgramGroup>& groups() const { return m_groups; }
    const std::string& activeSlug() const { return m_active; }
    bool exitRequested() const { return m_exitRequested; }

private:
    platform::base::Result<void> createGroup(const std::vector<std::string>& parameters);
    platform::base::Result<void> showGroup(const std::vector<std::string>& parameters);
    platform::base::Result<void> deleteGroup(const std::vector<std::string>& parameters);
    platform::base::Result<void> addItem(const std::vector<std::string>& parameters);
    platform::base::Result<void> replaceItem(const std::vector<std::string>& parameters, bool keepPlace);
    ProgramGroup* findGroup(std::string_view name);
    ProgramGroup* activeGroup();

    std::vector<ProgramGroup> m_groups;
    std::string m_active;
    std::optional<std::size_t> m_replaceAt; // where the next AddItem goes
    bool m_exitRequested = false;
};

} // namespace progman
