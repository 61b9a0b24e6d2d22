// What every fuzz target of the group server checks of the menu files it
// makes: each file lies directly in one of the menu directories (or the
// icons directory) under a
// name of its own characters only, and each desktop entry line is a key the
// server writes, so no name can add a line, a key or a directory.
#pragma once

#include "MenuFiles.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

inline bool isMenuFileName(std::string_view name)
{
    if (!name.starts_with("ombrelo-progman_"))
        return false;
    for (char ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' || ch == '.'))
            return false;
    return name.find("..") == std::string_view::npos;
}

inline bool isEntryLine(std::string_view line)
{
    if (line == "[Desktop Entry]")
        return true;
    for (std::string_view key :
        { "Type=", "Version=", "Name=", "Exec=", "Path=", "Icon=", "StartupWMClass=", "Terminal=" })
        if (line.starts_with(key))
            return true;
    return false;
}

inline void checkMenuFile(const progman::MenuLocations& locations, const std::string& path, std::string_view text)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view directory(path.data(), slash == std::string::npos ? 0 : slash);
    const bool merged = directory == locations.mergedMenus
        || std::find(locations.prefixedMergedMenus.begin(), locations.prefixedMergedMenus.end(), directory)
            != locations.prefixedMergedMenus.end();
    if (directory != locations.applications && directory != locations.directories && !merged
        && directory != locations.icons)
        std::abort();
    if (!isMenuFileName(std::string_view(path).substr(slash + 1)))
        std::abort();
    if (!path.ends_with(".desktop") && !path.ends_with(".directory"))
        return;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos || !isEntryLine(text.substr(at, end - at)))
            std::abort();
        at = end + 1;
    }
}
