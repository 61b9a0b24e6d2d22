// Any text: a help file either parses, and then writes back to a file that
// parses the same, or is refused.
#include "help/HelpFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto file = platform::help::HelpFile::parse(text);
    if (!file)
        return 0;
    const auto again = platform::help::HelpFile::parse(file->serialize());
    if (!again || again->topics().size() != file->topics().size())
        std::abort();
    return 0;
}
