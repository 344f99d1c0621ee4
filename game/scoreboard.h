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
    // Reports that no real client could have sent; they changed nothing on the field.
    std::uint64_t implausible;
    // Empty before the first line.
    std::optional<std::chrono::steady_clock::duration> sinceLastLine;
    std::uint64_t points;
    std::uint64_t hitsTaken;
    // A line that is not connected is shown greyed.
    bool connected;
    // When the player left; empty exactly while connected.
    std::optional<std::chrono::steady_clock::time_point> leftAt;
};

ScoreLine scoreLine(const Player &player, std::chrono::steady_clock::time_point now);

// The scoreboard's order: the connected players first, then those who have left, each most points
// first; lines with equal points keep their order, which is the join order.
void sortForScoreboard(std::vector<ScoreLine> &lines);

} // namespace game
