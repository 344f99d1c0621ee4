// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"

#include <QString>

namespace field {

// A moment of the game as the clock on the wall tells it, "14:03:12", as the log's lines begin:
// the game's time is the log's.
QString clockTimeText(game::GameState::Clock::time_point at);

} // namespace field
