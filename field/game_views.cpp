// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/game_views.h"

namespace field {

GameViews viewsOf(const game::GameState &game, game::GameState::Clock::time_point now)
{
    return {game.tanks(now),      game.shells(now),        game.recentHits(now),
            game.scoreboard(now), game.roundTimeLeft(now), game.connectedCount()};
}

} // namespace field
