#include "kernel/instance.h"

#include "InstanceTable.h"
#include "dos/DosPath.h"

#include <cstring>

namespace platform::kernel {

HINSTANCE programInstance()
{
    return InstanceTable::get().program();
}

bool registerStringTable(HINSTANCE instance, std::span<const StringResource> table)
{
    return InstanceTable::get().setStrings(instance, table);
}

std::optional<std::string> findString(HINSTANCE instance, UINT id)
{
    return InstanceTable::get().string(instance, id);
}

HINSTANCE resourceInstance()
{
    return InstanceTable::get().resourceInstance();
}

void setResourceInstance(HINSTANCE instance)
{
    InstanceTable::get().setResourceInstance(instance);
}

HINSTANCE createLibraryInstance(const std::string& linuxPath)
{
    return InstanceTable::get().create(linuxPath);
}

void freeLibraryInstance(HINSTANCE instance)
{
    InstanceTable::get().free(instance);
}

std::optional<std::string> instanceLinuxPath(HINSTANCE instance)
{
    return InstanceTable::get().linuxPath(instance);
}

} // namespace platform::kernel

namespace {

// The longest prefix of text that fits in limit bytes without splitting a
// UTF-8 sequence.
std::size_t characterBoundary(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    // text[end] is the first byte left out; if it continues a character, the cut moves back. For
    // the bytes 61 C3 A9 and limit 2, text[2] is A9 and text[1] is C3, so end becomes 1.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

} // namespace

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    const auto text = platform::kernel::findString(instance, id);
    if (!text)
        return 0;
    const std::size_t length = characterBoundary(*text, static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text->data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    const auto linuxPath
        = platform::kernel::instanceLinuxPath(instance == 0 ? platform::kernel::programInstance() : instance);
    if (!linuxPath)
        return 0;
    const auto dosPath = platform::dos::linuxToDosPath(*linuxPath);
    if (!dosPath || dosPath->size() + 1 > static_cast<std::size_t>(size))
        return 0;
    std::memcpy(buffer, dosPath->c_str(), dosPath->size() + 1);
    return static_cast<int>(dosPath->size());
}
