// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "table.h"

#include <vector>

namespace bench {

// Rows 1: report numbers beside std::to_chars, over every finite float at a stride and over
// coordinates and angles as the game makes them.
std::vector<Row> reportNumberRows();

// Row 2: building one position report and writing its line to a loopback socket, beside a bare
// send() of the same bytes on a socket of the same kind.
Row oneReportRow();

} // namespace bench
