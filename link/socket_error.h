#pragma once

#include <string>

namespace serverlink {

// "Socket Error # N", CR LF, the description. The common conditions carry the numbers and texts
// that players know from the original client; any other error shows the system's own.
std::string socketErrorMessage(int posixError);

// The same for a failed getaddrinfo() lookup.
std::string resolverErrorMessage(int lookupError);

} // namespace serverlink
