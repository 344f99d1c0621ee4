// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"
#include "views/playback_text.h"
#include "views/player_numbers.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace views {

// What the game shows at one moment, from its views: taken once per refresh for every view of
// the game, the window's and the page's.
struct GameViews {
    std::vector<game::TankView> tanks;
    std::vector<game::ShellView> shells;
    std::vector<game::HitEvent> hits;
    std::vector<game::ScoreLine> scoreboard;
    // Empty without timed rounds.
    std::optional<game::GameState::Clock::duration> roundTimeLeft;
    std::size_t connectedCount = 0;
    // Numbers that connected players share, and a few that nobody has, for a newcomer.
    std::vector<SharedNumber> sharedNumbers;
    std::vector<std::string> freeNumbers;
    // The round that ended last, while the views show it.
    std::optional<game::RoundResult> roundResult;
    // How a replay plays; empty in a live game.
    std::optional<Playback> playback;
    // The connections that are a browser's seats, in order.
    std::vector<game::ConnectionId> seats;

    bool isSeat(game::ConnectionId id) const;
};

// How many free numbers the views name.
inline constexpr std::size_t kFreeNumbersNamed = 3;

GameViews viewsOf(const game::GameState &game, game::GameState::Clock::time_point now);

} // namespace views
