// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "table.h"

#include <vector>

namespace bench {

// Rows 4: the real tank-client binary beside a bare Qt Widgets window, both on the X display in
// DISPLAY: time from launch until the window is mapped, and peak resident memory 5 s in.
std::vector<Row> launchRows();

} // namespace bench
