// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstdint>

namespace core {

// A point in field coordinates: logical pixels of the window's client area, y downwards.
struct FieldPoint {
    float x;
    float y;
};

// Advances a point by distance pixels along a heading in degrees, clockwise from screen-up.
FieldPoint motionStep(FieldPoint from, long double heading, std::int32_t distance);

} // namespace core
