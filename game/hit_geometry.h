// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/point.h"
#include "game/turned_box.h"

#include <optional>

namespace game {

// The shell's marker is the ellipse inscribed in `marker` (a 10 x 15 box in the game). Its box
// moves in a straight line, without turning, from marker.topLeft to markerEnd (the box's
// top-left corner at the end). The fraction of the way, in [0, 1], at which the ellipse first
// touches the turned box `target` (touching counts), or nullopt when it never does.
//
// Exact up to rounding: the earliest fraction at which the closed ellipse and the closed box
// share a point; 0 when they already do at the start, also for a marker that does not move.
// A marker box of zero width or height, a value that is not finite, and values so large that
// offsets exceed about 1e75 pixels (far beyond any 32-bit float) touch nothing.
std::optional<double> firstContact(const TurnedBox &marker, Point markerEnd,
                                   const TurnedBox &target);

} // namespace game
