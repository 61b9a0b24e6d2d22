#include "RecentFileList.h"

#include "base/ascii.h"

#include <algorithm>

namespace platform::framework {

bool equalNoCase(const std::string& a, const std::string& b)
{
    return base::equalsNoCase(a, b);
}

RecentFileList::RecentFileList(std::size_t capacity)
    : m_capacity(capacity)
{
}

void RecentFileList::add(const std::string& path)
{
    if (path.empty())
        return;
    auto same
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const std::string& e) { return equalNoCase(e, path); });
    if (same != m_entries.end())
        m_entries.erase(same);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > m_capacity)
        m_entries.resize(m_capacity);
}

void RecentFileList::remove(std::size_t index)
{
    if (index < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void RecentFileList::assign(const std::vector<std::string>& paths)
{
    m_entries.clear();
    for (const std::string& path : paths) {
        // A profile edited by hand may name a file twice; the first, newer
        // slot is kept.
        const bool listed = std::any_of(
            m_entries.begin(), m_entries.end(), [&](const std::string& e) { return equalNoCase(e, path); });
        if (!path.empty() && !listed && m_entries.size() < m_capacity)
            m_entries.push_back(path);
    }
}

std::string RecentFileList::menuText(std::size_t index, std::size_t maxLength) const
{
    // An ampersand of the path is shown, not taken as a mnemonic.
    std::string shown;
    for (char ch : abbreviatePath(m_entries.at(index), maxLength)) {
        shown += ch;
        if (ch == '&')
            shown += '&';
    }
    return "&" + std::to_string(index + 1) + " " + shown;
}

std::string abbreviatePath(const std::string& path, std::size_t maxLength)
{
    if (path.size() <= maxLength)
        return path;

    std::size_t nameStart = path.find_last_of('\\');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    const std::string name = path.substr(nameStart);

    // The root: "C:\" for a drive path, "\" for a rooted one, nothing else.
    std::string root;
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\')
        root = path.substr(0, 3);
    else if (path[0] == '\\')
        root = "\\";
    const std::string ellipsis = "...\\";

    if (root.size() + ellipsis.size() + name.size() > maxLength)
        return name;

    // Grow the tail leftwards one directory at a time while it fits.
    std::size_t tailStart = nameStart;
    while (tailStart > root.size() + 1) {
        std::size_t previous = path.find_last_of('\\', tailStart - 2);
        if (previous == std::string::npos || previous + 1 <= root.size())
            break;
        std::size_t candidate = previous + 1;
        if (root.size() + ellipsis.size() + (path.size() - candidate) > maxLength)
            break;
        tailStart = candidate;
    }
    return root + ellipsis + path.substr(tailStart);
}

} // namespace platform::framework
