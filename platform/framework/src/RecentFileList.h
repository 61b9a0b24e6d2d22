// The list of recently used files behind the File menu: most recent first,
// at most a fixed number of entries, no two that differ only in case.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::framework {

class RecentFileList {
public:
    explicit RecentFileList(std::size_t capacity);

    // Puts the path at the top, removing an earlier entry with the same path
    // in any case, and drops the oldest entry beyond the capacity.
    void add(const std::string& path);
    void remove(std::size_t index);
    // Replaces the entries by the non-empty ones given, in order, each path
    // once in any case.
    void assign(const std::vector<std::string>& paths);

    const std::vector<std::string>& entries() const { return m_entries; }
    std::size_t capacity() const { return m_capacity; }

    // The menu text of entry index: "&1 " + the path, long paths shortened in
    // the middle to at most maxLength characters, its own '&' doubled.
    std::string menuText(std::size_t index, std::size_t maxLength) const;

private:
    std::size_t m_capacity;
    std::vector<std::string> m_entries;
};

// Shortens a DOS path in the middle, keeping its root and as many trailing
// components as fit: "C:\...\SOUNDS\LIST.OMB". A file name too long to fit
// with its root comes back alone.
std::string abbreviatePath(const std::string& path, std::size_t maxLength);

bool equalNoCase(const std::string& a, const std::string& b);

} // namespace platform::framework
