// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/point.h"
#include "game/pose.h"

#include <cstdint>
#include <optional>

namespace game {

// Where the client's float position of an object can be: `at`, give or take `slack` on each axis.
struct Place {
    Point at;
    Point slack;
};

// Where a report says the object is, give or take the rounding of its numbers.
Place placeOf(const Pose &report);

// Where the object stood one step of `distance` pixels before the report, along its angle.
Place placeBefore(const Pose &report, double distance);

// Whether the client can send `report` for an object that stood at `from` and then made one motion
// step of `distance` pixels along the report's angle: up to the rounding of the report's numbers
// (its angle included) and of the client's floats.
bool isStepTo(const Place &from, const Pose &report, std::int32_t distance);

// The same for `steps` such steps in a row along the report's angle, each stored as the client
// stores it: a flight whose reports between were lost.
bool isStepsTo(const Place &from, const Pose &report, std::int32_t distance, std::int64_t steps);

// How many steps of `distance` along the report's angle lead from `from` to `report`, if any.
std::optional<std::int64_t> straightSteps(const Place &from, const Pose &report,
                                          std::int32_t distance);

// The fewest steps of `distance` from `from` that can end in `report`, the last of them along the
// report's angle and the others along any heading: a tank whose reports between were lost, while
// the dial turned it any way. 1 exactly when isStepTo().
std::int64_t fewestSteps(const Place &from, const Pose &report, std::int32_t distance);

} // namespace game
