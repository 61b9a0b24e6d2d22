/*
 * Returns a name that begins with a slash unchanged and leaves any other, even an empty one, to
 * the DOS resolver.
 */
#include "ElementPath.h"

#include "dos/DosPath.h"

namespace platform::mci {

std::optional<std::string> elementPath(const std::string& name)
{
    if (!name.empty() && name.front() == '/')
        return name;
    auto location = dos::resolveDosPath(name);
    if (!location)
        return std::nullopt;
    return location->linuxPath;
}

} // namespace platform::mci
