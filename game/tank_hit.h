// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/player.h"

#include <chrono>
#include <optional>

namespace game {

struct TankHit {
    Player *target;
    // The centre of the shell's marker where it first touched the target's tank.
    Point where;
};

// The tank that the shell of `shooter`'s flight hits on its last step: of the tanks of the other
// connected players, the first that the shell's marker meets while it sweeps, without turning,
// from where the flight was before its last report to that report; the earlier joined on a tie.
// The shooter's own tank is never hit, nor one whose position is unknown, nor one in its spawn
// protection at `now`.
std::optional<TankHit> firstTankHit(const Player &shooter, Players &players,
                                    std::chrono::steady_clock::time_point now);

} // namespace game
