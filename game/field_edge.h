// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/point.h"

namespace game {

// An object counts as on the client's field (core/field_geometry.h) while its box's centre is,
// edges included: a tank half over the edge is still drawn there.
bool isOnField(Point point);

// The point of the field nearest to `point`: itself on the field, else on the edge, where the view
// marks an object that is off the field.
Point nearestFieldPoint(Point point);

} // namespace game
