// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/socket_error.h"

#include <cerrno>
#include <netdb.h>
#include <system_error>

namespace serverlink {

namespace {

struct KnownError {
    int posixError;
    int code;
    const char *text;
};

// Known POSIX errors and the Windows Sockets number and text that stand for them; the first match
// wins.
constexpr KnownError kKnownErrors[] = {
    {ENETUNREACH, 10051, "Network is unreachable."},
    {ECONNABORTED, 10053, "Software caused connection abort."},
    {ECONNRESET, 10054, "Connection reset by peer."},
    {ETIMEDOUT, 10060, "Connection timed out."},
    {ECONNREFUSED, 10061, "Connection refused."},
    {EHOSTUNREACH, 10065, "No route to host."},
};

std::string message(int code, const std::string &description)
{
    return "Socket Error # " + std::to_string(code) + "\r\n" + description;
}

} // namespace

std::string socketErrorMessage(int posixError)
{
    for (const KnownError &known : kKnownErrors)
        if (known.posixError == posixError)
            return message(known.code, known.text);
    // Any other error keeps its own POSIX number, with the system's description of it.
    return message(posixError, std::system_category().message(posixError));
}

std::string resolverErrorMessage(int lookupError)
{
    // A name that does not resolve gets the fixed code 11001 with its text.
    if (lookupError == EAI_NONAME)
        return message(11001, "Host not found.");
    // EAI_SYSTEM leaves the cause in errno, so this must run before anything else after
    // getaddrinfo() can change errno.
    if (lookupError == EAI_SYSTEM)
        return socketErrorMessage(errno);
    // Other lookup failures show the getaddrinfo() code itself as the number, with
    // gai_strerror()'s text.
    return message(lookupError, gai_strerror(lookupError));
}

} // namespace serverlink
