// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "replay/replay.h"

#include <cstdint>
#include <string>
#include <vector>

namespace replay {

struct Finding {
    std::uint32_t lineNumber;
    // "line N: ...".
    std::string text;
};

// What loading the log found, in the order of its lines: each line skipped, and each hit where
// the replay and the log differ.
std::vector<Finding> findings(const Replay &replay);

// One line on the replay's hits: how many, and whether the log's agree.
std::string hitsSummary(const Replay &replay);

} // namespace replay
