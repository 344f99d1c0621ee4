// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/line_server.h"

namespace server {

// Drives the server with poll() until a stop signal arrives on stopSignals; returns its number.
// Throws std::system_error if poll() fails.
int serve(LineServer &server, int stopSignals);

} // namespace server
