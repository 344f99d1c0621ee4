// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/field_edge.h"

#include "core/field_geometry.h"

#include <algorithm>

namespace game {

namespace {

// The client's field size; both ranges start at 0.
constexpr double kWidth = core::kFieldWidth;
constexpr double kHeight = core::kFieldHeight;

} // namespace

bool isOnField(Point point)
{
    // Closed ranges, so a centre exactly on an edge counts as on the field.
    return point.x >= 0 && point.x <= kWidth && point.y >= 0 && point.y <= kHeight;
}

Point nearestFieldPoint(Point point)
{
    // Clamps each axis separately, so points on the field come back unchanged.
    return {std::clamp(point.x, 0.0, kWidth), std::clamp(point.y, 0.0, kHeight)};
}

} // namespace game
