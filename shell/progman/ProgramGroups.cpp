#include "ProgramGroups.h"

#include "CommandLine.h"
#include "DesktopEntryText.h"
#include "ProgramIdentity.h"
#include "base/ascii.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace progman {
namespace {

using platform::base::Error;
using platform::base::Result;

// The parameters of AddItem, in order.
enum AddItemParameter { cmdLine, name, iconPath, iconIndex, xPos, yPos, defDir, hotKey, fMinimize, addItemCount };

Error refuse(const std::string& why)
{
    return Error(why, EINVAL);
}

Result<void> checkCount(
    const std::vector<std::string>& parameters, std::size_t least, std::size_t most, const char* command)
{
    if (parameters.size() < least || parameters.size() > most)
        return refuse(
            std::string(command) + " takes " + std::to_string(least) + " to " + std::to_string(most) + " parameters");
    return {};
}

// An empty text, or a whole decimal number in the range.
bool isNumberOrEmpty(const std::string& text, long least, long most)
{
    if (text.empty())
        return true;
    // from_chars takes a minus sign but no plus sign or leading blank, and reports overflow as an
    // error. The test on end refuses a number with text after it, such as "12a".
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= least && value <= most;
}

Result<std::string> checkName(const std::string& name)
{
    if (name.empty() || !isRepresentable(name))
        return refuse("a name is not empty and holds no control characters");
    return name;
}

// Different names can share a slug: "My App" and "My-App" both give "my-app", so the second
// becomes "my-app-2" and a third "my-app-3". The number starts at 2 because the plain slug counts
// as the first.
template <typename T>
std::string uniqueSlug(const std::vector<T>& taken, std::string_view name)
{
    const std::string base = slugOf(name);
    std::string slug = base;
    for (int n = 2; std::any_of(taken.begin(), taken.end(), [&](const T& t) { return t.slug == slug; }); ++n)
        slug = base + "-" + std::to_string(n);
    return slug;
}

// Looks at the name's extension alone, in any case, so "App.PNG" passes and "app.exe" does not;
// the file's content is not read.
bool isImage(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = platform::base::toLower(path.substr(dot + 1));
    return extension == "png" || extension == "svg" || extension == "xpm";
}

// Drops the directories and the last extension: "/opt/Tool.v2.exe" gives "Tool.v2". A dot in first
// place is kept, so ".tool" does not become an empty name.
std::string baseName(const std::string& linuxPath)
{
    std::string name = linuxPath.substr(linuxPath.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// A program directly under the root, such as "/tool", needs its own case, since cutting at slash 0
// would give an empty directory.
std::string directoryOf(const std::string& linuxPath)
{
    const std::size_t slash = linuxPath.rfind('/');
    return slash == 0 ? "/" : linuxPath.substr(0, slash);
}

} // namespace

ProgramGroups::ProgramGroups(std::vector<ProgramGroup> groups, std::string activeSlug)
    : m_groups(std::move(groups))
    , m_active(std::move(activeSlug))
{
}

// Command names match without regard to ASCII case, and an unknown one is an error. ReplaceItem
// and DeleteItem share a method, as they differ only in whether the freed place is remembered.
Result<void> ProgramGroups::apply(const ProgmanCommand& command)
{
    const auto is = [&](const char* name) { return platform::base::equalsNoCase(command.name, name); };
    if (is("CreateGroup"))
        return createGroup(command.parameters);
    if (is("ShowGroup"))
        return showGroup(command.parameters);
    if (is("DeleteGroup"))
        return deleteGroup(command.parameters);
    if (is("AddItem"))
        return addItem(command.parameters);
    if (is("ReplaceItem"))
        return replaceItem(command.parameters, true);
    if (is("DeleteItem"))
        return replaceItem(command.parameters, false);
    if (is("ExitProgman")) {
        TRY(checkCount(command.parameters, 0, 1, "ExitProgman"));
        // Only a mark: the groups stay as they are, and whoever runs the server asks
        // exitRequested() after the command.
        m_exitRequested = true;
        return {};
    }
    return refuse("no command " + command.name);
}

// Names match without regard to ASCII case. The pointer goes into m_groups, so adding or erasing a
// group makes it invalid; null means no such group.
ProgramGroup* ProgramGroups::findGroup(std::string_view name)
{
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
        [&](const ProgramGroup& group) { return platform::base::equalsNoCase(group.name, name); });
    return found != m_groups.end() ? &*found : nullptr;
}

ProgramGroup* ProgramGroups::activeGroup()
{
    const auto found = std::find_if(
        m_groups.begin(), m_groups.end(), [&](const ProgramGroup& group) { return group.slug == m_active; });
    return found != m_groups.end() ? &*found : nullptr;
}

// CreateGroup(name[, group file]): the group file of the old shell has no
// meaning for a menu.
Result<void> ProgramGroups::createGroup(const std::vector<std::string>& parameters)
{
    TRY(checkCount(parameters, 1, 2, "CreateGroup"));
    const std::string name = TRY(checkName(parameters[0]));
    // Creating a group that exists, even in other letter case, only makes it active: its items and
    // the spelling of its name stay.
    ProgramGroup* group = findGroup(name);
    if (group == nullptr) {
        m_groups.push_back({ name, uniqueSlug(m_groups, name), {} });
        // Taken after the push_back, which may move the whole vector.
        group = &m_groups.back();
    }
    m_active = group->slug;
    // The remembered place is an index into the active group's items and would mean nothing in
    // another group.
    m_replaceAt.reset();
    return {};
}

// ShowGroup(name, show command): a menu folder is always there to be seen,
// so showing makes the group active.
Result<void> ProgramGroups::showGroup(const std::vector<std::string>& parameters)
{
    TRY(checkCount(parameters, 2, 2, "ShowGroup"));
    // isNumberOrEmpty lets an empty text through, but here the number is required, hence the
    // second test.
    if (!isNumberOrEmpty(parameters[1], 1, 8) || parameters[1].empty())
        return refuse("ShowGroup's show command is 1 to 8");
    ProgramGroup* group = findGroup(parameters[0]);
    if (group == nullptr)
        return refuse("no group " + parameters[0]);
    m_active = group->slug;
    m_replaceAt.reset();
    return {};
}

Result<void> ProgramGroups::deleteGroup(const std::vector<std::string>& parameters)
{
    TRY(checkCount(parameters, 1, 1, "DeleteGroup"));
    ProgramGroup* group = findGroup(parameters[0]);
    if (group == nullptr)
        return refuse("no group " + parameters[0]);
    // Afterwards no group is active, and item commands are refused until a CreateGroup or
    // ShowGroup. Deleting another group leaves the active one alone, since m_active is a slug and
    // not an index.
    if (group->slug == m_active) {
        m_active.clear();
        m_replaceAt.reset();
    }
    m_groups.erase(m_groups.begin() + (group - m_groups.data()));
    return {};
}

// AddItem(command line, name, icon path, icon index, x, y, directory, hot
// key, minimize). Positions, hot keys and the minimized start have no place
// in a menu; they are checked and left.
Result<void> ProgramGroups::addItem(const std::vector<std::string>& parameters)
{
    TRY(checkCount(parameters, 1, addItemCount, "AddItem"));
    std::vector<std::string> p = parameters;
    p.resize(addItemCount);
    ProgramGroup* group = activeGroup();
    if (group == nullptr)
        return refuse("no active group");
    if (!isNumberOrEmpty(p[iconIndex], 0, 65535) || !isNumberOrEmpty(p[xPos], -32768, 32767)
        || !isNumberOrEmpty(p[yPos], -32768, 32767) || !isNumberOrEmpty(p[hotKey], 0, 65535)
        || !isNumberOrEmpty(p[fMinimize], 0, 65535))
        return refuse("AddItem's icon index, position, hot key and minimize are numbers");

    ProgramItem item;
    item.command = TRY(resolveCommandLine(p[cmdLine]));
    for (const std::string& part : item.command)
        if (!isRepresentable(part))
            return refuse("the command line holds control characters");
    item.name = TRY(checkName(p[name].empty() ? baseName(item.command.front()) : p[name]));
    item.directory = p[defDir].empty() ? directoryOf(item.command.front()) : TRY(resolveDirectory(p[defDir]));
    if (!isRepresentable(item.directory))
        return refuse("the directory holds control characters");
    if (!p[iconPath].empty()) {
        const auto icon = resolveFile(p[iconPath]);
        if (icon && isImage(icon.value()) && isRepresentable(icon.value()))
            item.icon = icon.value();
    }
    readIdentityOf(item);
    item.slug = uniqueSlug(group->items, item.name);
    const std::size_t at = std::min(m_replaceAt.value_or(group->items.size()), group->items.size());
    group->items.insert(group->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    m_replaceAt.reset();
    return {};
}

void readIdentityOf(ProgramItem& item)
{
    if (auto identity = readProgramIdentity(item.command.front())) {
        item.windowClass = std::move(identity->entryName);
        item.programIcon = std::move(identity->iconPng);
    }
}

Result<void> ProgramGroups::replaceItem(const std::vector<std::string>& parameters, bool keepPlace)
{
    TRY(checkCount(parameters, 1, 1, keepPlace ? "ReplaceItem" : "DeleteItem"));
    ProgramGroup* group = activeGroup();
    if (group == nullptr)
        return refuse("no active group");
    const auto found = std::find_if(group->items.begin(), group->items.end(),
        [&](const ProgramItem& item) { return platform::base::equalsNoCase(item.name, parameters[0]); });
    if (found == group->items.end())
        return Error("no item " + parameters[0] + " in " + group->name, ENOENT);
    const auto at = static_cast<std::size_t>(found - group->items.begin());
    group->items.erase(found);
    if (keepPlace)
        m_replaceAt = at;
    return {};
}

} // namespace progman
