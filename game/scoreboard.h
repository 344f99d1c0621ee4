// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/player.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct ScoreLine {
    ConnectionId id;
    std::optional<std::string> playerNumber;
    int colour;
    std::string peer;
    std::uint64_t linesReceived;
    std::uint64_t linesNotReports;
    // Empty before the first line.
    std::optional<std::chrono::steady_clock::duration> sinceLastLine;
    int points;
    int hitsTaken;
    // A line that is not connected is shown greyed.
    bool connected;
};

ScoreLine scoreLine(const Player &player, std::chrono::steady_clock::time_point now);

// Most points first; lines with equal points keep their order, which is the join order.
void sortByPoints(std::vector<ScoreLine> &lines);

} // namespace game
