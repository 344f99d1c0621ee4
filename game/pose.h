// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/point.h"

namespace game {

// Where a report puts an object: the top-left corner of its unturned box, and its angle in
// degrees, clockwise about the box's centre.
struct Pose {
    Point topLeft;
    double angle;
};

} // namespace game
