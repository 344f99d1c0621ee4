// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>

namespace bench {

// The machine a table was measured on, for its header.
std::string processorModel();
// The 1-minute load average: other work on the machine shows in every row.
std::string loadAverage();

} // namespace bench
