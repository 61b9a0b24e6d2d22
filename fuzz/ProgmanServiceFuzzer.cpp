// Any command text carried out by the group server on a fresh menu: it is
// refused or applied whole, and nothing is written but the menu files, in
// the menu directories, and the state file.
#include "GroupState.h"
#include "MenuFileChecks.h"
#include "ProgmanService.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The files below the home, which holds the menu directories and the state.
std::vector<std::string> filesOfHome()
{
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(std::getenv("HOME"), error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (!it->is_directory())
            files.push_back(it->path().string());
    return files;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The menu and the state live in this run's own home.
    if (std::getenv("XDG_DATA_HOME") == nullptr || std::getenv("XDG_CONFIG_HOME") == nullptr) {
        std::fprintf(stderr, "fuzz: the XDG directories of this run's own are not set\n");
        std::abort();
    }
    static const std::vector<std::string> before = filesOfHome();
    const progman::MenuLocations locations = progman::userMenuLocations();
    const std::string statePath = progman::groupStatePath();
    for (const std::string& directory : { locations.applications, locations.directories, locations.mergedMenus })
        fs::remove_all(directory);
    fs::remove(statePath);

    progman::ProgmanService service(locations, statePath);
    service.execute(std::string_view(reinterpret_cast<const char*>(data), size));

    for (const std::string& path : filesOfHome()) {
        if (path == statePath || std::find(before.begin(), before.end(), path) != before.end())
            continue;
        checkMenuFile(locations, path, readText(path));
    }
    return 0;
}
