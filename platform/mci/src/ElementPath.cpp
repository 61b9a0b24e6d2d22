#include "ElementPath.h"

namespace platform::mci {

std::string elementPath(const std::string& name)
{
    // FIXME: map DOS paths (C:\SOUNDS\DING.WAV) through the drive table once
    // the dos module offers it; until then names are Linux paths.
    return name;
}

} // namespace platform::mci
