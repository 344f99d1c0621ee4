// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

namespace controls {

// The dial value for the pointer at offset (dx, dy) from the dial's centre, y downwards: the
// angle in degrees from screen-up, positive counter-clockwise, in (-180, 180]. At the centre
// itself the cosine counts as 0, which gives -90.
float dialValueForOffset(double dx, double dy);

} // namespace controls
