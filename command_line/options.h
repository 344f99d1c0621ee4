// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace command_line {

// One option of a program. It takes a value, given as "--name V" or "--name=V", which take()
// checks and keeps; for a bad one it returns the message. A flag takes none: "--name" alone, and
// take() is called with an empty value.
struct Option {
    std::string_view name;
    std::function<std::optional<std::string>(std::string_view value)> take;
    bool isFlag = false;
};

// Every option was taken.
struct AllTaken {};

struct ShowHelp {};

struct UsageError {
    std::string message;
};

// The command line without the program name, read from left to right up to the first error or
// --help (-h): each option given to its take(), so that a later one overrides an earlier one.
// Anything that is not one of `options` is an error.
std::variant<AllTaken, ShowHelp, UsageError> readOptions(std::span<const std::string_view> args,
                                                         std::span<const Option> options);

} // namespace command_line
