// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>

namespace serverlink {

// One number of a position report: one digit after the decimal separator, or `precision`
// significant digits where that keeps fewer, ties away from zero; the exponent form
// ("1.23457E6") from 10^precision on. Works on the float's exact binary value, independent of
// the C locale and the FP rounding mode. `value` must be finite (positions and angles always
// are); `precision` is 1 to 9 (the report uses 6 for X and Y, 5 for the angle).
std::u16string FormatReportNumber(float value, int precision);

// The position report line, without its line end: player number, kind digit ('0' tank,
// '1' shell), X, a space, Y, ';', angle.
std::u16string BuildPositionReport(const std::u16string &playerNumber, char16_t kindDigit, float x,
                                   float y, float angle);

} // namespace serverlink
