// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/field.h"

#include <algorithm>

namespace game {

Point centreOf(const TurnedBox &box)
{
    // The centre of the unturned box, which turning about that centre leaves where it is.
    return {box.topLeft.x + box.width / 2, box.topLeft.y + box.height / 2};
}

bool isOnField(Point point)
{
    return point.x >= 0 && point.x <= kFieldWidth && point.y >= 0 && point.y <= kFieldHeight;
}

Point nearestFieldPoint(Point point)
{
    // Each axis is clamped on its own, so a point beyond a corner lands on it: (-5, 500) becomes
    // (0, 480).
    return {std::clamp(point.x, 0.0, kFieldWidth), std::clamp(point.y, 0.0, kFieldHeight)};
}

} // namespace game
