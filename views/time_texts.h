// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"

#include <QString>
#include <cstdint>

namespace views {

// The times that the screens show.

// A moment of the game as the clock on the wall tells it, "14:03:12", as the log's lines begin:
// the game's time is the log's.
QString clockTimeText(game::GameState::Clock::time_point at);

// A time into a recording as M:SS, as media players show it: "0:07", "12:30", "75:02"; whole
// seconds, rounded down, never below "0:00".
QString recordingTimeText(std::int64_t milliseconds);

// "Round ends in M:SS", the time left rounded up to the second.
QString countdownText(game::GameState::Clock::duration left);

} // namespace views
