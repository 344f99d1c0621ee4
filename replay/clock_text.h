// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstdint>
#include <string>

namespace replay {

// A time into the recording as M:SS, as media players show it: "0:07", "12:30", "75:02"; whole
// seconds, rounded down, never below "0:00".
std::string clockText(std::int64_t milliseconds);

} // namespace replay
