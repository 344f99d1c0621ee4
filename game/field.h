// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/hit_geometry.h"

#include <cstdint>

namespace game {

// The field is a client window's client area at its default size, origin top left, y down.
inline constexpr double kFieldWidth = 380;
inline constexpr double kFieldHeight = 480;

// The client's tank picture and shell marker boxes, and how far a shell flies per report.
inline constexpr double kTankSize = 30;
inline constexpr double kShellWidth = 10;
inline constexpr double kShellHeight = 15;
inline constexpr std::int32_t kShellStep = 30;

// Where a report puts an object: the top-left corner of its unturned box, and its angle in
// degrees, clockwise about the box's centre.
struct Pose {
    Point topLeft;
    double angle;
};

TurnedBox tankBox(const Pose &pose);
TurnedBox shellBox(const Pose &pose);
Point centreOf(const TurnedBox &box);

// An object counts as on the field while its box's centre is, edges included: a tank half over
// the edge is still drawn there.
bool isOnField(Point point);

// The point of the field nearest to `point`: itself on the field, else on the edge, where the view
// marks an object that is off the field.
Point nearestFieldPoint(Point point);

} // namespace game
