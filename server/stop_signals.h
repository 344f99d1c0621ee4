// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"

namespace server {

// From now on SIGINT and SIGTERM each put their number, as one byte, into a pipe whose read end
// this returns, so that an event loop sees them and the handler does nothing but write. Both ends
// are non-blocking and close-on-exec. Throws std::system_error when the pipe or the handlers
// cannot be set up.
descriptors::Fd catchStopSignals();

// The signal that the read end has become readable for.
int readStopSignal(int readEnd);

} // namespace server
