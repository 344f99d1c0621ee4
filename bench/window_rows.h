// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "table.h"

#include <vector>

namespace bench {

struct WindowRows {
    std::vector<Row> ticks; // rows 3: both timers for 30 real ticks, seen from the server
    std::vector<Row> idle;  // rows 5: CPU time in those 30 s, memory over many driven ticks
};

// Runs the client's window in a child process against a loopback server of the driver's own.
WindowRows windowRows();

} // namespace bench
