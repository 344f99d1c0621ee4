// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

namespace core {

// Heading in degrees, clockwise from screen-up, in [0, 360), for a dial value in (-180, 180]
// that counts counter-clockwise from up.
double headingFromDialValue(float dialValue);

// Whether a control's angle changes from `current` to `candidate`: an angle within 0.0001 degrees
// of the current one leaves it as it is.
bool changesAngle(float current, float candidate);

} // namespace core
