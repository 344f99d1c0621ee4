// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/round_result.h"

#include <QString>
#include <optional>

namespace views {

// What the window and the page show of a round that has just ended, in one wording; the players'
// numbers are plain text.
struct RoundResultText {
    // "3 wins with 1 point", "3 and 1 win with 2 points each", "Round over: nobody scored",
    // "Round over: nobody played".
    QString winners;
    // The points of every player who played, in the scoreboard's order.
    QString standings;
    // The winner's colour (an index into kPlayerColours) when there is exactly one.
    std::optional<int> winnerColour;
};

RoundResultText roundResultText(const game::RoundResult &result);

} // namespace views
