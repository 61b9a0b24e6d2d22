#include "kernel/loader.h"

#include "dos/DosPath.h"
#include "base/ascii.h"
#include "dos/dos.h"
#include "kernel/instance.h"
#include "kernel/ordinals.h"
#include "kernel/profile.h"

#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <optional>
#include <sys/stat.h>

namespace platform::kernel {
namespace {

std::optional<std::string> linuxOfDos(const char* dosPath)
{
    auto location = platform::dos::resolveDosPath(dosPath);
    if (!location || !location->exists())
        return std::nullopt;
    return location->linuxPath;
}

std::optional<std::string> directoryOf(const std::string& path)
{
    // "/a/b" gives "/a". "/b" has its only slash at 0, where the plain prefix would be empty, so
    // the root is returned by name.
    const auto cut = path.rfind('/');
    if (cut == std::string::npos)
        return std::nullopt;
    return cut == 0 ? std::string("/") : path.substr(0, cut);
}

// The regular file in directory named name without regard to case, the
// exact name first.
std::optional<std::string> findFile(const std::string& directory, const std::string& name)
{
    // The directory must not be empty, because back() needs a last character.
    const std::string exact = directory + (directory.back() == '/' ? "" : "/") + name;
    struct stat info;
    // stat follows symbolic links, so a link to a regular file is accepted too.
    if (::stat(exact.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return exact;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (!platform::base::equalsNoCase(entry->d_name, name))
            continue;
        const std::string candidate = directory + (directory.back() == '/' ? "" : "/") + entry->d_name;
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            found = candidate;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

// The order is the priority: the program's directory, the current one, the system and Windows
// directories, then PATH. The list is built anew at each call, so a changed working directory
// counts.
std::vector<std::string> Loader::searchDirectories()
{
    std::vector<std::string> directories;
    if (auto program = instanceLinuxPath(programInstance()))
        if (auto directory = directoryOf(*program))
            directories.push_back(*directory);
    char dosPath[260];
    if (_getcwd(dosPath, sizeof dosPath) != nullptr)
        if (auto current = linuxOfDos(dosPath))
            directories.push_back(*current);
    // When the buffer is too small the call returns the size needed and writes nothing, so only a
    // length below 260 means that dosPath was filled.
    const UINT systemLength = GetSystemDirectory(dosPath, sizeof dosPath);
    if (systemLength > 0 && systemLength < sizeof dosPath)
        if (auto system = linuxOfDos(dosPath))
            directories.push_back(*system);
    const UINT windowsLength = GetWindowsDirectory(dosPath, sizeof dosPath);
    if (windowsLength > 0 && windowsLength < sizeof dosPath)
        if (auto windows = linuxOfDos(dosPath))
            directories.push_back(*windows);
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            // A relative entry would make the working directory choose code.
            if (!entry.empty() && entry.front() == '/')
                directories.emplace_back(entry);
            // The last entry has no colon after it. Without this test npos + 1 would wrap to 0,
            // leave rest unchanged and repeat the loop for ever.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return directories;
}

void Loader::declare(std::string library, std::vector<OrdinalImport> imports)
{
    m_declarations.push_back(Declaration { std::move(library), std::move(imports) });
}

const Loader::Library* Loader::findLoaded(const std::string& name) const
{
    for (const auto& library : m_libraries) {
        if (platform::base::equalsNoCase(library.name, name))
            return &library;
    }
    return nullptr;
}

HINSTANCE Loader::libraryInstance(const std::string& library) const
{
    const Library* loaded = findLoaded(library);
    return loaded != nullptr ? loaded->instance : 0;
}

base::Result<void> Loader::bind()
{
    // Declarations bound by an earlier call are skipped, so a further call goes on with those
    // still open.
    for (auto& declaration : m_declarations) {
        if (!declaration.bound)
            TRY(bindOne(declaration));
    }
    return {};
}

base::Result<void> Loader::bindOne(Declaration& declaration)
{
    const Library* library = findLoaded(declaration.library);
    if (library == nullptr) {
        std::optional<std::string> path;
        m_pathsTried.clear();
        for (const auto& directory : searchDirectories()) {
            if ((path = findFile(directory, declaration.library)))
                break;
            m_pathsTried.push_back(directory + (directory.back() == '/' ? "" : "/") + declaration.library);
        }
        if (!path)
            return base::Error { "Cannot find the library " + declaration.library + ", which this program needs." };
        m_pathsTried = { *path };
        void* handle = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = ::dlerror();
            return base::Error { "Cannot load the library " + declaration.library + ": "
                + (reason != nullptr ? reason : "unknown error") + "." };
        }
        if (::dlsym(handle, OMBRELO_ORDINAL_EXPORTS_SYMBOL) == nullptr) {
            ::dlclose(handle);
            return base::Error { "The file " + *path + " is not a library of this system (" + declaration.library
                + ")." };
        }
        m_libraries.push_back(Library { declaration.library, handle, createLibraryInstance(*path) });
        library = &m_libraries.back();
    }
    const auto* exports = static_cast<const OrdinalExport*>(::dlsym(library->handle, OMBRELO_ORDINAL_EXPORTS_SYMBOL));
    for (const auto& import : declaration.imports) {
        const OrdinalExport* entry = exports;
        while (entry->ordinal != 0 && entry->ordinal != import.ordinal)
            ++entry;
        if (entry->ordinal == 0)
            return base::Error { "The library " + declaration.library + " has no entry with ordinal "
                + std::to_string(import.ordinal) + "." };
        *import.slot = entry->address;
    }
    declaration.bound = true;
    return {};
}

Loader& programLoader()
{
    // Created at first use, so registrations made during static initialisation work whatever the
    // order of the source files.
    static Loader loader;
    return loader;
}

ImportRegistration::ImportRegistration(const char* library, std::initializer_list<OrdinalImport> imports)
{
    // The list is copied into a vector, as its own array does not outlive the constructor call.
    // The slots it points to must still exist when bind runs.
    programLoader().declare(library, imports);
}

const std::vector<std::string>& Loader::pathsTried() const
{
    return m_pathsTried;
}

base::Result<void> bindImports()
{
    return programLoader().bind();
}

} // namespace platform::kernel
