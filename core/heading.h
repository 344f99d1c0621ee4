// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

namespace core {

// Heading in degrees, clockwise from screen-up, in [0, 360), for a dial value in (-180, 180]
// that counts counter-clockwise from up.
double headingFromDialValue(float dialValue);

} // namespace core
