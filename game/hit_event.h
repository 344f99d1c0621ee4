// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/connection_id.h"
#include "game/point.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace game {

struct HitEvent {
    // Unique within one game state, and larger for every later hit: what a view keys a hit by.
    std::uint64_t sequence;
    std::chrono::steady_clock::time_point at;
    ConnectionId shooter;
    std::string shooterNumber;
    std::string shooterPeer;
    // The shooter's index into kPlayerColours, for the flash.
    int shooterColour;
    ConnectionId target;
    std::string targetNumber;
    std::string targetPeer;
    // The centre of the shell's marker where it first touched the tank, as printed; it can lie off
    // the field, where a view marks it at nearestFieldPoint (game/field_edge.h), as it marks tanks.
    Point where;
};

} // namespace game
