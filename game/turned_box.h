// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/point.h"

namespace game {

// A box given by its unturned top-left corner and size, turned clockwise (on screen, y down) by
// angleDegrees about the box's centre -- the geometry in which the client draws its controls.
struct TurnedBox {
    Point topLeft;
    double width;
    double height;
    double angleDegrees;
};

// Turning leaves it where it is.
constexpr Point centreOf(const TurnedBox &box)
{
    return {box.topLeft.x + box.width / 2, box.topLeft.y + box.height / 2};
}

} // namespace game
