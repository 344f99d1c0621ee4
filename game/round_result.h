// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/connection_id.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// How long the views show a round's result after the round ended.
inline constexpr std::chrono::seconds kRoundResultShownFor{5};

struct RoundPlayer {
    ConnectionId id;
    std::string playerNumber;
    // Index into kPlayerColours.
    int colour;
    std::uint64_t points;
    // Among those with the most points, when that is more than none.
    bool winner;
};

// What a round came to when it ended, by its time or by "New round".
struct RoundResult {
    std::chrono::steady_clock::time_point endedAt;
    // Every player who had played in the round, most points first, whether they left or not;
    // equal points in the scoreboard's order.
    std::vector<RoundPlayer> players;

    bool isShownAt(std::chrono::steady_clock::time_point now) const
    {
        return now >= endedAt && now - endedAt < kRoundResultShownFor;
    }
};

} // namespace game
