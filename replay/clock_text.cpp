// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "replay/clock_text.h"

#include <algorithm>

namespace replay {

std::string clockText(std::int64_t milliseconds)
{
    const std::int64_t seconds = std::max<std::int64_t>(milliseconds, 0) / 1000;
    const std::int64_t ofMinute = seconds % 60;
    return std::to_string(seconds / 60) + (ofMinute < 10 ? ":0" : ":") + std::to_string(ofMinute);
}

} // namespace replay
