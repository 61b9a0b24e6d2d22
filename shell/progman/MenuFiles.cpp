#include "MenuFiles.h"

#include "DesktopEntryText.h"
#include "base/XdgDirectories.h"

namespace progman {
namespace {

constexpr const char* kFilePrefix = "ombrelo-progman_";

std::string groupId(const ProgramGroup& group)
{
    return kFilePrefix + group.slug;
}
std::string itemId(const ProgramGroup& group, const ProgramItem& item)
{
    return groupId(group) + "_" + item.slug;
}

// GLib looks for an Exec program before it undoes "%%", and launchers such
// as dex do not undo the escapes within quotes: a program whose path holds
// one of these characters is started through a link of a plain name.
bool needsLink(const std::string& program)
{
    return program.find_first_of("\"`$\\%") != std::string::npos;
}

std::string linkPath(const ProgramGroup& group, const ProgramItem& item, const MenuLocations& locations)
{
    return locations.programs + "/" + itemId(group, item);
}

std::string ownIconPath(const MenuLocations& locations, const ProgramGroup& group, const ProgramItem& item)
{
    return locations.icons + "/" + itemId(group, item) + ".png";
}

// The window class ties the program's windows to the entry that started
// them, so a dock shows the entry's name and icon for them.
std::string desktopEntry(
    const ProgramGroup& group, const ProgramItem& item, const MenuLocations& locations, const std::string& ownIcon)
{
    std::vector<std::string> command = item.command;
    if (needsLink(command.front()))
        command.front() = linkPath(group, item, locations);
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n";
    text += "Name=" + escapeValue(item.name) + "\n";
    text += "Exec=" + execValue(command) + "\n";
    text += "Path=" + escapeValue(item.directory) + "\n";
    if (!item.icon.empty())
        text += "Icon=" + escapeValue(item.icon) + "\n";
    else if (!ownIcon.empty())
        text += "Icon=" + escapeValue(ownIcon) + "\n";
    if (!item.windowClass.empty())
        text += "StartupWMClass=" + escapeValue(item.windowClass) + "\n";
    text += "Terminal=false\n";
    return text;
}

std::string directoryEntry(const ProgramGroup& group)
{
    return "[Desktop Entry]\n"
           "Type=Directory\n"
           "Version=1.0\n"
           "Name="
        + escapeValue(group.name) + "\n";
}

// Only slugs go into the XML, so nothing in it needs escaping.
std::string menuFile(const ProgramGroup& group)
{
    std::string text = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                       "<Menu>\n"
                       "  <Name>Applications</Name>\n"
                       "  <Menu>\n";
    text += "    <Name>" + groupId(group) + "</Name>\n";
    text += "    <Directory>" + groupId(group) + ".directory</Directory>\n";
    // Items are listed one by one by file name, so the folder shows this group's entries and no
    // other group's.
    text += "    <Include>\n";
    for (const ProgramItem& item : group.items)
        text += "      <Filename>" + itemId(group, item) + ".desktop</Filename>\n";
    text += "    </Include>\n"
            "  </Menu>\n"
            "</Menu>\n";
    return text;
}

} // namespace

MenuLocations userMenuLocations()
{
    const std::string data = platform::base::dataHome();
    const std::string menus = platform::base::configHome() + "/menus/";
    return { data + "/applications", data + "/desktop-directories", menus + "applications-merged", data + "/icons",
        { menus + "lxqt-applications-merged" }, data + "/ombrelo/progman/programs" };
}

std::map<std::string, std::string> menuFiles(const ProgramGroups& groups, const MenuLocations& locations)
{
    std::map<std::string, std::string> files;
    for (const ProgramGroup& group : groups.groups()) {
        if (group.items.empty())
            continue;
        files[locations.directories + "/" + groupId(group) + ".directory"] = directoryEntry(group);
        files[locations.mergedMenus + "/" + groupId(group) + ".menu"] = menuFile(group);
        for (const std::string& merged : locations.prefixedMergedMenus)
            files[merged + "/" + groupId(group) + ".menu"] = menuFile(group);
        for (const ProgramItem& item : group.items) {
            std::string ownIcon;
            if (item.icon.empty() && !item.programIcon.empty()) {
                ownIcon = ownIconPath(locations, group, item);
                files[ownIcon] = item.programIcon;
            }
            files[locations.applications + "/" + itemId(group, item) + ".desktop"]
                = desktopEntry(group, item, locations, ownIcon);
        }
    }
    return files;
}

std::map<std::string, std::string> programLinks(const ProgramGroups& groups, const MenuLocations& locations)
{
    std::map<std::string, std::string> links;
    for (const ProgramGroup& group : groups.groups())
        for (const ProgramItem& item : group.items)
            if (needsLink(item.command.front()))
                links[linkPath(group, item, locations)] = item.command.front();
    return links;
}

} // namespace progman
