// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"

#include <QStringList>

namespace support {

// A game's scoreboard at `now`, a line of text per player (number, address:port, lines, points,
// hits taken, whether still connected), for a test to compare two games by.
QStringList scoreboardText(const game::GameState &game, game::GameState::Clock::time_point now);

} // namespace support
