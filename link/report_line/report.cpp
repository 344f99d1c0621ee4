// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/report_line/report.h"

#include "link/report_line/format_settings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace serverlink {

namespace {

// Every float is an integer times a power of two, so plain integer arithmetic on its bits gives
// the exact decimal value, whatever the FP rounding mode or the C locale.
__extension__ typedef unsigned __int128 UInt128;

constexpr std::array<UInt128, 39> kPowersOfTen = [] {
    std::array<UInt128, 39> powers{};
    UInt128 power = 1;
    for (UInt128 &entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// The number of decimal digits of an integer of exactly bitWidth bits: bitWidth * log10(2)
// (1233 / 4096 is close enough up to 128 bits) is that number or one short.
int decimalDigits(UInt128 value, int bitWidth)
{
    const int estimate = (bitWidth * 1233) >> 12;
    return estimate + (value >= kPowersOfTen[estimate]);
}

// Nearest integer to numerator / denominator, halves upwards.
std::uint64_t roundedQuotient(UInt128 numerator, UInt128 denominator)
{
    const UInt128 quotient = numerator / denominator;
    const UInt128 remainder = numerator - quotient * denominator;
    return static_cast<std::uint64_t>(quotient) + (remainder >= denominator - remainder);
}

// A rounded magnitude: units * 10^unitExponent, unitExponent -1 for tenths.
struct RoundedMagnitude {
    std::uint64_t units;
    int unitExponent;
};

// Rounds significand * 2^binaryExponent (a 24-bit significand, at least 0.05) to tenths below
// 10^(precision - 1), else to `precision` significant digits; halves go up, away from zero.
RoundedMagnitude roundMagnitude(std::uint32_t significand, int binaryExponent, int precision)
{
    int unitExponent = -1;
    const int integerBits = 24 + binaryExponent;
    if (integerBits > 0) {
        const UInt128 integerPart = binaryExponent >= 0 ? UInt128{significand} << binaryExponent
                                                        : significand >> -binaryExponent;
        unitExponent = std::max(decimalDigits(integerPart, integerBits) - precision, -1);
    }
    UInt128 numerator = UInt128{significand} << std::max(binaryExponent, 0);
    UInt128 denominator = UInt128{1} << std::max(-binaryExponent, 0);
    if (unitExponent < 0)
        numerator *= 10;
    else
        denominator *= kPowersOfTen[unitExponent];
    return {roundedQuotient(numerator, denominator), unitExponent};
}

char16_t *writeDigits(char16_t *out, std::uint64_t value)
{
    char16_t reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return std::reverse_copy(reversed, reversed + count, out);
}

} // namespace

ReportNumberText reportNumberText(float value, int precision, char16_t separator)
{
    assert(precision >= 1 && precision <= kLargestReportPrecision);
    ReportNumberText text;
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t magnitudeBits = bits & 0x7FFF'FFFF;

    // Anything below 0.05 rounds to zero, whatever the precision.
    if (magnitudeBits < std::bit_cast<std::uint32_t>(0.05f)) {
        text.units[0] = u'0';
        text.units[1] = separator;
        text.units[2] = u'0';
        text.length = 3;
        return text;
    }

    // Non-finite values are outside the contract; clamping their exponent field to the largest
    // finite one only keeps the arithmetic in range.
    const int exponentField = std::min<int>(magnitudeBits >> 23, 0xFE);
    const std::uint32_t significand = (magnitudeBits & 0x7F'FFFF) | 0x80'0000;
    RoundedMagnitude rounded = roundMagnitude(significand, exponentField - 150, precision);

    char16_t *out = text.units.data();
    if (bits >> 31)
        *out++ = u'-';
    if (rounded.unitExponent < 0) {
        out = writeDigits(out, rounded.units / 10);
        *out++ = separator;
        *out++ = static_cast<char16_t>(u'0' + rounded.units % 10);
    } else if (rounded.unitExponent == 0 && rounded.units < kPowersOfTen[precision]) {
        out = writeDigits(out, rounded.units);
        *out++ = separator;
        *out++ = u'0';
    } else {
        // A carry into a new leading digit leaves a single significant digit.
        if (rounded.units == kPowersOfTen[precision]) {
            rounded.units /= 10;
            ++rounded.unitExponent;
        }
        while (rounded.units % 10 == 0)
            rounded.units /= 10;
        char16_t digits[20];
        char16_t *const digitsEnd = writeDigits(digits, rounded.units);
        *out++ = digits[0];
        if (digitsEnd != digits + 1) {
            *out++ = separator;
            out = std::copy(digits + 1, digitsEnd, out);
        }
        *out++ = u'E';
        out = writeDigits(out, precision - 1 + rounded.unitExponent);
    }
    text.length = static_cast<std::size_t>(out - text.units.data());
    return text;
}

double reportNumberRounding(double value, int precision)
{
    const double magnitude = std::abs(value);
    if (magnitude < std::pow(10.0, precision - 1))
        return 0.05;
    return 0.5 * std::pow(10.0, std::floor(std::log10(magnitude)) - (precision - 1));
}

std::u16string positionReportLine(const std::u16string &playerNumber, char16_t kindDigit, float x,
                                  float y, float angle, char16_t separator)
{
    const ReportNumberText texts[] = {reportNumberText(x, kCoordinatePrecision, separator),
                                      reportNumberText(y, kCoordinatePrecision, separator),
                                      reportNumberText(angle, kAnglePrecision, separator)};
    std::u16string line;
    line.reserve(playerNumber.size() + 3 + texts[0].length + texts[1].length + texts[2].length);
    line.append(playerNumber);
    line.push_back(kindDigit);
    line.append(texts[0].view());
    line.push_back(u' ');
    line.append(texts[1].view());
    line.push_back(u';');
    line.append(texts[2].view());
    return line;
}

std::u16string FormatReportNumber(float value, int precision)
{
    return std::u16string(
        reportNumberText(value, precision, FormatSettings.DecimalSeparator).view());
}

std::u16string BuildPositionReport(const std::u16string &playerNumber, char16_t kindDigit, float x,
                                   float y, float angle)
{
    return positionReportLine(playerNumber, kindDigit, x, y, angle,
                              FormatSettings.DecimalSeparator);
}

} // namespace serverlink
