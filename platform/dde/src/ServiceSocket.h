// Where services live and who may talk to them. Each service is a Unix
// socket named by the service in upper case, in a directory that belongs to
// the user alone: $XDG_RUNTIME_DIR/ombrelo-dde, or /tmp/ombrelo-dde-<uid>
// when the session has no runtime directory. A directory that another user
// owns or may open is never used.
#pragma once

#include "base/Result.h"

#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::dde {

// The services' directory, made (0700) when missing and checked.
base::Result<std::string> serviceDirectory();
// The socket path of a service. Service names are letters, digits, '_', '-'
// and '.', at most 64, and not starting with '.'; others fail (EINVAL).
base::Result<std::string> servicePath(std::string_view service);

// Whether the peer on a connected Unix socket runs as the user uid.
bool peerIsUser(int fd, uid_t uid);

// A connected socket to the service's server, checked to run as this
// user; ENOENT or ECONNREFUSED when none listens.
base::Result<int> connectToService(std::string_view service);

// Sends the whole buffer; false when the peer is gone.
bool sendAll(int fd, const void* data, std::size_t size);

} // namespace platform::dde
