// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "table.h"

#include <vector>

namespace bench::scale {

// The replay of a generated one-hour game of 100 players (some 720,000 lines), in a process of its
// own: loading it beside reading the same file line by line, seeking in the window beside
// drawing the same field without a seek, and the memory the loaded replay holds. Throws
// std::runtime_error when the program does not run to its end.
std::vector<bench::Row> replayRows();

} // namespace bench::scale
