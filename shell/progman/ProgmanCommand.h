// The command texts of the group server: one or more commands, each in
// brackets, such as
//
//   [CreateGroup(Ombrelo)][AddItem("c:\my apps\x.exe",X,,,,,c:\my apps)]
//
// A parameter is the text up to the next comma or closing parenthesis, with
// blanks at its ends dropped, or a text in double quotes, which may hold
// commas, parentheses and brackets. Outside quotes a double quote is text.
#pragma once

#include "base/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace progman {

struct ProgmanCommand {
    std::string name;
    std::vector<std::string> parameters;
};

// The commands of a text, or an error when any part of it does not parse.
platform::base::Result<std::vector<ProgmanCommand>> parseProgmanCommands(std::string_view text);

} // namespace progman
