// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/scoreboard.h"

#include <vector>

namespace views {

// The rank of each line, down the scoreboard's order: players with equal points share a rank, and
// the next rank counts every connected player before it (1, 1, 3); one who has left has none, 0.
std::vector<int> scoreboardRanks(const std::vector<game::ScoreLine> &lines);

} // namespace views
