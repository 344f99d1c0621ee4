// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "table.h"

#include <vector>

namespace bench::scale {

// Browsers' seats at tank-field without a window: 100 seats that drive, turn and fire beside 100
// of tank-swarm's clients, against 100 and 200 clients alone and 200 clients with 100 pages that
// only watch; and a probe seat's timings from its messages to the lines they cause in the log.
// Throws std::runtime_error when a program does not run to its end or a seat is refused.
std::vector<bench::Row> seatRows();

} // namespace bench::scale
