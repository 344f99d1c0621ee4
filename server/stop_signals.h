// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"

namespace server {

// From now on SIGINT, SIGTERM and SIGHUP each put their number, as one byte, into a pipe whose
// read end this returns, so that an event loop sees them and the handler does nothing but write;
// a call that they interrupt is restarted. SIGPIPE is ignored: a write to a pipe without a reader
// fails with EPIPE instead. Both ends are non-blocking and close-on-exec. Throws
// std::system_error when the pipe or the handlers cannot be set up.
descriptors::Fd catchStopSignals();

// Stops the loop as `signal` would, from anywhere in the program.
void requestStop(int signal);

// The signal that the read end has become readable for.
int readStopSignal(int readEnd);

} // namespace server
