// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/line_server.h"
#include "server/log_output.h"

namespace server {

// Drives the server with poll() until a stop signal arrives on stopSignals, and writes the log's
// output whenever it takes more; returns the signal's number. Throws std::system_error if poll()
// fails.
int serve(LineServer &server, int stopSignals, LogOutput &log);

} // namespace server
