// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/hit_geometry.h"

namespace game {

// The boxes in which the client draws its tank picture and its shell marker, for a report's
// X and Y (the box's top-left corner) and angle.
constexpr TurnedBox tankBox(Point topLeft, double angleDegrees)
{
    return {topLeft, 30, 30, angleDegrees};
}

constexpr TurnedBox shellBox(Point topLeft, double angleDegrees)
{
    return {topLeft, 10, 15, angleDegrees};
}

} // namespace game
