// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "command_line/options.h"
#include "core/game_port.h"
#include "server/help_text.h"
#include "server/listen_addresses.h"
#include "server/serving_rules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace server {

struct Options {
    // Numeric IPv4: names are not resolved, so the server is never bound somewhere unexpected.
    std::string address{kThisMachineOnly};
    // 0 lets the system pick a free port.
    std::uint16_t port = core::kGamePort;
    ConnectionLimits limits;
};

// The command line without the program name, with the shared options and the program's `own`:
// read from left to right up to the first error or --help; a later option overrides an earlier
// one, but each --allow adds a range. Without --address, the server listens on `address`.
std::variant<Options, command_line::ShowHelp, command_line::UsageError>
parseOptions(std::span<const std::string_view> args, std::span<const command_line::Option> own = {},
             std::string_view address = kThisMachineOnly);

// The whole command line as every server reads it, listening by default where `help` says: the
// options to serve with, or, after the help (status 0) or a usage error (status 2) has been
// printed, the status to exit with.
std::variant<Options, int> readCommandLine(int argc, char **argv, const ProgramHelp &help,
                                           std::span<const command_line::Option> own = {});

} // namespace server
