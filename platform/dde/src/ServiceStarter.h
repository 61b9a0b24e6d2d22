// Servers started on demand. The desktop's group server, "PROGMAN", runs
// when a program asks for it, as a desktop shell would be running: the
// program "progman" beside the running program, or the one that
// platform.ini names ([Shell] progman=/path/to/progman); [Shell] progman=off
// starts none.
#pragma once

#include <string_view>

namespace platform::dde {

// Starts the service's server when it has one, and waits until it serves.
// False when the service has none, it is switched off or does not start.
bool startServer(std::string_view service);

} // namespace platform::dde
