// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <exception>
#include <string_view>

namespace tankserver {

// The servers' exit statuses, as their help lists them.
inline constexpr int exitStopped = 0;
inline constexpr int exitFailed = 1;
inline constexpr int exitBadArguments = 2;

// Prints "PROGRAM: MESSAGE" on standard error; the status for the error that ended the server.
int reportFailure(std::string_view program, const std::exception &error);

} // namespace tankserver
