// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/hit_geometry.h"

#include <cstdint>

namespace game {

// The field is a client window's client area at its default size, origin top left, y down.
inline constexpr double kFieldWidth = 380;
inline constexpr double kFieldHeight = 480;

// How far a shell flies from one report to the next.
inline constexpr std::int32_t kShellStep = 30;

// Where a report puts an object: the top-left corner of its unturned box, and its angle in
// degrees, clockwise about the box's centre.
struct Pose {
    Point topLeft;
    double angle;
};

Point centreOf(const TurnedBox &box);

// An object counts as on the field while its box's centre is, edges included: a tank half over
// the edge is still drawn there.
bool isOnField(Point point);

// The point of the field nearest to `point`: itself on the field, else on the edge, where the view
// marks an object that is off the field.
Point nearestFieldPoint(Point point);

} // namespace game
