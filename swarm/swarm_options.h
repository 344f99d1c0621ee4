// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "command_line/options.h"
#include "core/game_port.h"

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace swarm {

struct Options {
    std::uint32_t clients = 0;
    std::uint32_t seconds = 0;
    // Numeric only: the swarm talks to the address it is given and asks no resolver.
    in_addr address{.s_addr = htonl(INADDR_LOOPBACK)};
    std::uint16_t port = core::kGamePort;
    // The same on every connection; without it, connection n plays player number n.
    std::optional<std::u16string> playerNumber;
    char16_t decimalSeparator = u'.';
    std::uint64_t seed = 1;
    // --replay: the connections and lines that a saved server log recorded, each at its recorded
    // time divided by `speed`, in place of the simulated clients.
    std::optional<std::string> logToResend;
    double speed = 1;
};

using command_line::ShowHelp;
using command_line::UsageError;

// The command line without the program name, read as the servers read theirs: from left to
// right up to the first error or --help, a later option overriding an earlier one; a server's
// option that is not the swarm's is an error. --clients and --seconds are required, so that every
// run has a size and an end, but for --replay, whose log sets both, as it sets the player numbers
// and the lines.
std::variant<Options, ShowHelp, UsageError> parseOptions(std::span<const std::string_view> args);

std::string_view usageLine();
std::string_view helpText();

} // namespace swarm
