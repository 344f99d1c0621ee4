#pragma once

#include <string>

namespace serverlink {

// One number of a position report: one digit after the decimal separator, or `precision`
// significant digits where that keeps fewer, ties away from zero; the exponent form
// ("1.23457E6") from 10^precision on.
std::u16string FormatReportNumber(float value, int precision);

// The position report line, without its line end: player number, kind digit ('0' tank,
// '1' shell), X, a space, Y, ';', angle.
std::u16string BuildPositionReport(const std::u16string &playerNumber, char16_t kindDigit, float x,
                                   float y, float angle);

} // namespace serverlink
