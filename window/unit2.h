// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstdint>

namespace Unit2 {

class TForm2;

// The control window, from before its create step until it is destroyed.
extern TForm2 *Form2;
// The tank's heading in degrees, clockwise from screen-up; written only by the heading dial.
extern double u;
// The tank step and the shell step, in pixels per tick; set by the create step.
extern std::int32_t s;
extern std::int32_t v;

} // namespace Unit2
