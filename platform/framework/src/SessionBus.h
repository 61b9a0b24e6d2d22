// Where the session bus listens, asked without connecting to it as a bus.
#pragma once

#include <string>

namespace platform::framework {

// The socket of the first address of a bus address list when it is
// "unix:path=" or "unix:abstract=" (an abstract name starts with a zero
// byte), its %-escapes undone; empty for any other kind of address.
std::string unixSocketOfBusAddress(const std::string& address);

// Whether something accepts connections at the session bus's unix socket:
// the one DBUS_SESSION_BUS_ADDRESS names, or where there is none, the
// desktop's own in XDG_RUNTIME_DIR.
bool sessionBusAnswers();

} // namespace platform::framework
