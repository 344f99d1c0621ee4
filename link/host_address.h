// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <functional>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <string_view>

namespace serverlink {

// Looks a host name up for an IPv4 address; throws with the socket error message on failure.
using Resolver = std::function<in_addr(const std::string &host)>;

// The system's resolver, asked for IPv4 stream sockets; the first address it gives is used.
in_addr systemResolver(const std::string &host);

// The address when the text is exactly four decimal numbers from 0 to 255 joined by dots.
std::optional<in_addr> parseDottedDecimal(std::string_view text);

// A dotted-decimal address as it stands, anything else through the resolver.
in_addr hostAddress(const std::string &host, const Resolver &resolver);

} // namespace serverlink
