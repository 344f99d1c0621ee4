// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/point.h"
#include "game/pose.h"

#include <cstdint>

namespace game {

// Where the client's float position of an object can be: `at`, give or take `slack` on each axis.
struct Place {
    Point at;
    Point slack;
};

// Where a report says the object is, give or take the rounding of its numbers.
Place placeOf(const Pose &report);

// Where the object stood one step of `distance` pixels before the report, along its angle.
Place placeBefore(const Pose &report, std::int32_t distance);

// Whether the client can send `report` for an object that stood at `from` and then made one motion
// step of `distance` pixels along the report's angle: up to the rounding of the report's numbers
// (its angle included) and of the client's floats.
bool isStepTo(const Place &from, const Pose &report, std::int32_t distance);

} // namespace game
