#include "GroupState.h"

#include "DesktopEntryText.h"
#include "base/IniFile.h"
#include "base/XdgDirectories.h"

#include <algorithm>

namespace progman {
namespace {

using platform::base::IniFile;

constexpr std::string_view kGroupSection = "Group ";
constexpr std::string_view kItemSection = "Item ";

std::string escaped(const IniFile& file, const std::string& section, std::string_view key)
{
    return unescapeValue(file.value(section, key).value_or(""));
}

// Text counts as a slug when slugOf gives it back unchanged: "my-app" passes, "My App" does not.
// This keeps '/' and dots from the state file out of the file names built from slugs.
bool isSlug(std::string_view text)
{
    return !text.empty() && text == slugOf(text);
}

} // namespace

std::string groupStatePath()
{
    return platform::base::dataHome() + "/ombrelo/progman/groups.ini";
}

std::string groupStateText(const ProgramGroups& groups)
{
    IniFile file;
    file.setValue("Progman", "Active", groups.activeSlug());
    for (const ProgramGroup& group : groups.groups()) {
        const std::string section = std::string(kGroupSection) + group.slug;
        file.setValue(section, "Name", escapeValue(group.name));
        for (const ProgramItem& item : group.items) {
            const std::string itemSection = std::string(kItemSection) + group.slug + "/" + item.slug;
            file.setValue(itemSection, "Name", escapeValue(item.name));
            // Numbered from 0 without gaps, because the reader stops at the first number it
            // misses: a program with two arguments gives Command0 to Command2.
            for (std::size_t i = 0; i < item.command.size(); ++i)
                file.setValue(itemSection, "Command" + std::to_string(i), escapeValue(item.command[i]));
            file.setValue(itemSection, "Directory", escapeValue(item.directory));
            file.setValue(itemSection, "Icon", escapeValue(item.icon));
        }
    }
    return file.text();
}

ProgramGroups parseGroupState(std::string_view text)
{
    const IniFile file = IniFile::parse(text);
    std::vector<ProgramGroup> groups;
    for (const std::string& section : file.sections()) {
        const std::string_view name(section);
        if (name.starts_with(kGroupSection) && isSlug(name.substr(kGroupSection.size()))) {
            // A slug names the group's files: a second section of the same
            // group is not a second group (its keys are the first one's).
            const std::string slug(name.substr(kGroupSection.size()));
            if (std::none_of(groups.begin(), groups.end(), [&](const ProgramGroup& g) { return g.slug == slug; }))
                groups.push_back({ escaped(file, section, "Name"), slug, {} });
            continue;
        }
        if (!name.starts_with(kItemSection) || groups.empty())
            continue;
        const std::string_view key = name.substr(kItemSection.size());
        const std::size_t slash = key.find('/');
        if (slash == std::string_view::npos || key.substr(0, slash) != groups.back().slug
            || !isSlug(key.substr(slash + 1)))
            continue;
        ProgramItem item;
        item.name = escaped(file, section, "Name");
        item.slug = std::string(key.substr(slash + 1));
        const auto& items = groups.back().items;
        if (std::any_of(items.begin(), items.end(), [&](const ProgramItem& i) { return i.slug == item.slug; }))
            continue;
        for (int i = 0; file.value(section, "Command" + std::to_string(i)); ++i)
            item.command.push_back(escaped(file, section, "Command" + std::to_string(i)));
        item.directory = escaped(file, section, "Directory");
        item.icon = escaped(file, section, "Icon");
        if (item.name.empty() || item.command.empty())
            continue;
        readIdentityOf(item);
        groups.back().items.push_back(std::move(item));
    }
    return ProgramGroups(std::move(groups), file.value("Progman", "Active").value_or(""));
}

} // namespace progman
