// The loader: binds a program's imports from libraries by ordinal, as the
// system did at start-up. A library is found by its file name (without
// regard to case) in the program's directory, the current directory, the
// system directory, the Windows directory and the directories of PATH (in
// that order; relative PATH entries are ignored), loaded, and its
// OmbreloOrdinalExports table (kernel/ordinals.h) fills the import slots.
//
// An import library declares its imports with a static registration:
//
//   void* g_register = nullptr;
//   const platform::kernel::ImportRegistration imports("ctl3dv2.dll", { { 12, &g_register } });
//   BOOL Ctl3dRegister(HINSTANCE h) { return reinterpret_cast<BOOL (*)(HINSTANCE)>(g_register)(h); }
//
// and the program's start-up calls bindImports once; on failure it shows
// the error text (naming the library or the ordinal) and stops.
#pragma once

#include "base/Result.h"
#include "kernel/wintypes.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace platform::kernel {

struct OrdinalImport {
    WORD ordinal;
    void** slot;
};

class Loader {
public:
    void declare(std::string library, std::vector<OrdinalImport> imports);
    // Binds every declared import not bound yet; fails with a text for the
    // user at the first library or ordinal that cannot be had.
    base::Result<void> bind();
    // After a failed bind: the files looked for when the library was not
    // found, or the one file that would not load.
    const std::vector<std::string>& pathsTried() const;
    // The instance of a bound library, 0 when it is not bound.
    HINSTANCE libraryInstance(const std::string& library) const;
    // The Linux directories searched, in order.
    static std::vector<std::string> searchDirectories();

private:
    struct Declaration {
        std::string library;
        std::vector<OrdinalImport> imports;
        bool bound = false;
    };
    struct Library {
        std::string name; // as declared
        void* handle;
        HINSTANCE instance;
    };

    base::Result<void> bindOne(Declaration& declaration);
    const Library* findLoaded(const std::string& name) const;

    std::vector<Declaration> m_declarations;
    std::vector<Library> m_libraries;
    std::vector<std::string> m_pathsTried;
};

// The running program's loader.
Loader& programLoader();

// Declares imports on the program's loader when constructed (a static
// object of an import library).
class ImportRegistration {
public:
    ImportRegistration(const char* library, std::initializer_list<OrdinalImport> imports);
};

// Binds the program's declared imports.
base::Result<void> bindImports();

} // namespace platform::kernel
