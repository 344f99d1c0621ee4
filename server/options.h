// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tankserver {

struct Options {
    // Numeric IPv4: names are not resolved, so the server is never bound somewhere unexpected.
    std::string address = "127.0.0.1";
    // 0 lets the system pick a free port.
    std::uint16_t port = 1234;
};

struct ShowHelp {};

struct UsageError {
    std::string message;
};

// The command line without the program name, read from left to right up to the first error or
// --help; a later --address or --port overrides an earlier one.
std::variant<Options, ShowHelp, UsageError> parseOptions(std::span<const std::string_view> args);

std::string_view usageLine();
std::string_view helpText();

} // namespace tankserver
