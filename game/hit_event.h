// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/connection_id.h"
#include "game/point.h"

#include <chrono>
#include <string>

namespace game {

struct HitEvent {
    std::chrono::steady_clock::time_point at;
    ConnectionId shooter;
    std::string shooterNumber;
    std::string shooterPeer;
    // The shooter's index into kPlayerColours, for the flash.
    int shooterColour;
    ConnectionId target;
    std::string targetNumber;
    std::string targetPeer;
    // The centre of the shell's marker where it first touched the tank.
    Point where;
};

} // namespace game
