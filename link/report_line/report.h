// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace serverlink {

// The longest report number of a precision: a sign, `precision` digits, the separator, "E" and a
// two-digit exponent.
constexpr std::size_t longestReportNumber(int precision)
{
    return static_cast<std::size_t>(precision) + 5;
}

// Nine significant digits already tell any two floats apart.
inline constexpr int kLargestReportPrecision = 9;

// The precisions of a position report's numbers.
inline constexpr int kCoordinatePrecision = 6;
inline constexpr int kAnglePrecision = 5;

// The text of one report number, held in place, so that making one allocates nothing.
struct ReportNumberText {
    std::array<char16_t, longestReportNumber(kLargestReportPrecision)> units;
    std::size_t length;

    std::u16string_view view() const { return {units.data(), length}; }
};

// One number of a position report: one digit after the decimal separator, or `precision`
// significant digits where that keeps fewer, ties away from zero; the exponent form
// ("1.23457E6") from 10^precision on. Works on the float's exact binary value, independent of
// the C locale and the FP rounding mode. `value` must be finite (positions and angles always
// are); `precision` is 1 to 9 (the report uses 6 for X and Y, 5 for the angle).
ReportNumberText reportNumberText(float value, int precision, char16_t separator);

// How far the float that a report number was made of can lie from the number's value: half a unit
// of the last digit that the form keeps, a tenth below 10^(precision - 1), then of the
// precision-th significant digit (or more, just above a power of ten).
double reportNumberRounding(double value, int precision);

// The position report line, without its line end: player number, kind digit ('0' tank,
// '1' shell), X, a space, Y, ';', angle.
std::u16string positionReportLine(const std::u16string &playerNumber, char16_t kindDigit, float x,
                                  float y, float angle, char16_t separator);

// The two above with the decimal separator of the program-wide FormatSettings.
std::u16string FormatReportNumber(float value, int precision);
std::u16string BuildPositionReport(const std::u16string &playerNumber, char16_t kindDigit, float x,
                                   float y, float angle);

} // namespace serverlink
