// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/game_views.h"

#include <algorithm>

namespace views {

bool GameViews::isSeat(game::ConnectionId id) const
{
    // binary_search needs `seats` sorted in ascending order.
    return std::ranges::binary_search(seats, id);
}

GameViews viewsOf(const game::GameState &game, game::GameState::Clock::time_point now)
{
    GameViews views;
    // Every field is read at the same `now`, so the parts of the views agree with one another.
    views.tanks = game.tanks(now);
    views.shells = game.shells(now);
    views.hits = game.recentHits(now);
    views.scoreboard = game.scoreboard(now);
    views.roundTimeLeft = game.roundTimeLeft(now);
    views.connectedCount = game.connectedCount();
    // Both number lists come from the scoreboard just taken, not from the game again.
    views.sharedNumbers = sharedNumbers(views.scoreboard);
    views.freeNumbers = freeNumbers(views.scoreboard, kFreeNumbersNamed);
    // The result is copied only while it is still shown at `now`; otherwise roundResult stays
    // empty.
    if (const auto &result = game.lastRoundResult(); result && result->isShownAt(now))
        views.roundResult = result;
    return views;
}

} // namespace views
