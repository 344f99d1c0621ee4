// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/host_address.h"

#include "link/socket_error.h"

#include <arpa/inet.h>
#include <cstdint>
#include <memory>
#include <netdb.h>
#include <stdexcept>
#include <sys/socket.h>

namespace serverlink {

in_addr systemResolver(const std::string &host)
{
    // A NUL inside the text would cut the name that the resolver sees; no host has one.
    if (host.find('\0') != std::string::npos)
        throw std::runtime_error(resolverErrorMessage(EAI_NONAME));

    // The hints ask for IPv4 stream sockets only, so every entry's ai_addr is a sockaddr_in, which
    // the cast below relies on, and each address comes back once rather than once per socket type.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int result = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (result != 0)
        throw std::runtime_error(resolverErrorMessage(result));
    // The list is freed when owner leaves scope, after sin_addr has been copied into the return
    // value; on the throw above there is nothing to free.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, freeaddrinfo);
    return reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr;
}

std::optional<in_addr> parseDottedDecimal(std::string_view text)
{
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.')
                return std::nullopt;
            text.remove_prefix(1);
        }
        std::uint32_t number = 0;
        std::size_t digits = 0;
        // Reading stops at a fourth digit so that the check below rejects it, and number stays
        // below 10000; "0255" is rejected, while "010" reads as 10.
        while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9')
            number = number * 10 + static_cast<std::uint32_t>(text[digits++] - '0');
        if (digits == 0 || digits > 3 || number > 255)
            return std::nullopt;
        text.remove_prefix(digits);
        address = address << 8 | number;
    }
    if (!text.empty())
        return std::nullopt;
    return in_addr{htonl(address)};
}

in_addr hostAddress(const std::string &host, const Resolver &resolver)
{
    // Dotted-decimal text never reaches the resolver.
    if (const std::optional<in_addr> address = parseDottedDecimal(host))
        return *address;
    return resolver(host);
}

} // namespace serverlink
