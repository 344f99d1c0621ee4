// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

namespace game {

// Field coordinates: logical pixels, x right, y down.
struct Point {
    double x;
    double y;
};

} // namespace game
