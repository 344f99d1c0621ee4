// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <exception>
#include <string_view>

namespace server {

// The servers' exit statuses, as their help lists them.
inline constexpr int exitStopped = 0;
inline constexpr int exitFailed = 1;
inline constexpr int exitBadArguments = 2;
// Its own status, so that a launcher can tell a port that is taken, most likely by a server
// already running, from a server that cannot start.
inline constexpr int exitAddressInUse = 3;

// Prints "PROGRAM: MESSAGE" on standard error; the status for the error that ended the server.
int reportFailure(std::string_view program, const std::exception &error);

} // namespace server
