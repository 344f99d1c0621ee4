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

// Of a verdict where the replay and the log differ, as much as a finding shows.
inline constexpr std::size_t kVerdictShown = 160;
// How many findings a window or a terminal shows, so that a log of nothing but damage does not
// flood it.
inline constexpr std::size_t kFindingsTold = 40;

// What loading the log found, in the order of its lines: each line skipped and each jump of its
// time that the recording keeps, and each verdict where the replay and the log differ, cut to
// kVerdictShown characters.
std::vector<Finding> findings(const Replay &replay);
// How many there are in all, the skipped lines and jumps that the recording only counts among
// them.
std::size_t findingCount(const Replay &replay);
// The texts of the first kFindingsTold findings, then "and N more" for the rest, if any: what a
// window or a terminal shows of them.
std::vector<std::string> findingsTold(const Replay &replay);

// One line on the replay's hits: how many, and whether the log's agree.
std::string hitsSummary(const Replay &replay);

} // namespace replay
