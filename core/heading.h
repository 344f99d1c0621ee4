// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

namespace core {

// Heading in degrees, clockwise from screen-up, in [0, 360), for a dial value in (-180, 180]
// that counts counter-clockwise from up.
double headingFromDialValue(float dialValue);

// The dial value for the pointer at offset (dx, dy) from the dial's centre, y downwards: the
// angle in degrees from screen-up, positive counter-clockwise, in (-180, 180]. At the centre
// itself the cosine counts as 0, which gives -90.
float dialValueForOffset(double dx, double dy);

// Whether a control's angle changes from `current` to `candidate`: an angle within 0.0001 degrees
// of the current one leaves it as it is.
bool changesAngle(float current, float candidate);

} // namespace core
