// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/game_views.h"

namespace field {

// Every view is read at the one `now`, so tanks, shells, hits, scores and time left all describe
// the same moment; the round result starts as std::nullopt.
GameViews viewsOf(const game::GameState &game, game::GameState::Clock::time_point now)
{
    GameViews views{game.tanks(now),      game.shells(now),        game.recentHits(now),
                    game.scoreboard(now), game.roundTimeLeft(now), game.connectedCount(),
                    std::nullopt};
    // The last round's result is added only while it is shown at `now`; at any other time the
    // views keep std::nullopt.
    if (const auto &result = game.lastRoundResult(); result && result->isShownAt(now))
        views.roundResult = result;
    return views;
}

} // namespace field
