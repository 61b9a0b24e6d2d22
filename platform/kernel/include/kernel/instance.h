// Instance handles: the running program has one, and so does every library
// the loader binds. An instance may carry a string table, which its owner
// registers at start-up; LoadString and CString::LoadString read it.
#pragma once

#include "kernel/wintypes.h"

#include <optional>
#include <span>
#include <string>

struct StringResource {
    UINT id;
    const char* text;
};

// Copies the string for id into buffer (at most size - 1 bytes and a NUL,
// cut at a character boundary); returns the bytes copied, 0 when there is no
// such string or no room.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// The DOS path of the program file (instance 0 or the program's) or of a
// library; the bytes copied without the NUL, or 0 when the path does not
// fit in size bytes with its NUL (it is never cut), the instance is
// unknown, or the file lies on no mapped drive.
int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);

namespace platform::kernel {

HINSTANCE programInstance();

// Replaces the string table of an instance; the texts are copied, so the
// table may be a temporary. Returns false for an unknown instance.
bool registerStringTable(HINSTANCE instance, std::span<const StringResource> table);
std::optional<std::string> findString(HINSTANCE instance, UINT id);

// The instance whose strings CString::LoadString reads: the program's
// unless the framework chose another.
HINSTANCE resourceInstance();
void setResourceInstance(HINSTANCE instance);

// Instances of loaded libraries, named by the library's Linux path.
HINSTANCE createLibraryInstance(const std::string& linuxPath);
void freeLibraryInstance(HINSTANCE instance);
// The Linux path of a library instance; for the program, its executable.
std::optional<std::string> instanceLinuxPath(HINSTANCE instance);

} // namespace platform::kernel
