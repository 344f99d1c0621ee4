// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>

namespace seat {

// A new secret that names one seat to the page that took it: 128 bits from the system's random
// source, as 32 lower-case hex digits. Throws std::system_error when the system has none to give.
std::string newSeatToken();

} // namespace seat
