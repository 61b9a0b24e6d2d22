// Any command text a client sends: the parser must refuse or take it apart
// without reading past it, and every parameter it hands out is a piece of
// the text.
#include "ProgmanCommand.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto commands = progman::parseProgmanCommands(text);
    if (!commands)
        return 0;
    for (const progman::ProgmanCommand& command : commands.value()) {
        if (command.name.empty() || text.find(command.name) == std::string_view::npos)
            std::abort();
        for (const std::string& parameter : command.parameters)
            if (text.find(parameter) == std::string_view::npos)
                std::abort();
    }
    return 0;
}
