// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/field_geometry.h"
#include "game/turned_box.h"

namespace game {

// The boxes in which the client draws its tank picture and its shell marker, for a report's
// X and Y (the box's top-left corner) and angle.
constexpr TurnedBox tankBox(Point topLeft, double angleDegrees)
{
    return {topLeft, core::kTankBox.width, core::kTankBox.height, angleDegrees};
}

constexpr TurnedBox shellBox(Point topLeft, double angleDegrees)
{
    return {topLeft, core::kShellBox.width, core::kShellBox.height, angleDegrees};
}

} // namespace game
