// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>

namespace serverlink {

// "Socket Error # N", CR LF, the description. The common conditions carry their Windows Sockets
// numbers and texts, so that players see the same message on every system; any other error
// shows the system's own.
std::string socketErrorMessage(int posixError);

// The same for a failed getaddrinfo() lookup.
std::string resolverErrorMessage(int lookupError);

} // namespace serverlink
