#include "DiskManifest.h"

#include "FileBytes.h"
#include "base/Sha256.h"
#include "base/ascii.h"

#include <cerrno>
#include <sstream>

namespace platform::version {

bool matchesManifest(const std::string& directory, const std::string& name, std::span<const BYTE> bytes)
{
    const auto manifest = readFile(directory + "/" + kManifestName);
    if (!manifest)
        return manifest.error().code == ENOENT;
    std::istringstream lines(std::string(manifest->begin(), manifest->end()));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::size_t size = 0;
        std::string digest;
        std::string listed;
        if (!(fields >> size >> digest >> listed) || !base::equalsNoCase(listed, name))
            continue;
        return size == bytes.size() && digest == base::sha256Hex(bytes);
    }
    return false;
}

} // namespace platform::version
