// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"

#include <QString>

namespace field {

// "Round ends in M:SS", the time left rounded up to the second.
QString countdownText(game::GameState::Clock::duration left);

} // namespace field
