// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/game_port.h"
#include "server/help_text.h"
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
    std::string address = "127.0.0.1";
    // 0 lets the system pick a free port.
    std::uint16_t port = core::kGamePort;
    ConnectionLimits limits;
};

// An option of one program beyond the shared ones (--address, --port, the limits and --help). It
// takes a value, given as
// "--name V" or "--name=V", which take() checks and keeps; for a bad one it returns the message.
// A flag takes none: "--name" alone, and take() is called with an empty value.
struct ProgramOption {
    std::string_view name;
    std::function<std::optional<std::string>(std::string_view value)> take;
    bool isFlag = false;
};

struct ShowHelp {};

struct UsageError {
    std::string message;
};

// The command line without the program name, read from left to right up to the first error or
// --help; a later option overrides an earlier one, but each --allow adds a range.
std::variant<Options, ShowHelp, UsageError> parseOptions(std::span<const std::string_view> args,
                                                         std::span<const ProgramOption> own = {});

// The whole command line as every server reads it: the options to serve with, or, after the
// help (status 0) or a usage error (status 2) has been printed, the status to exit with.
std::variant<Options, int> readCommandLine(int argc, char **argv, const ProgramHelp &help,
                                           std::span<const ProgramOption> own = {});

} // namespace server
