// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "reference_report_number.h"

#include <charconv>
#include <string_view>

namespace support {

namespace {

// Every finite float is a whole multiple of 2^-149, and 2^-149 has exactly 149 decimal places,
// so this many places give the float's exact value with nothing rounded.
constexpr int kExactFractionDigits = 149;

// A minus sign, 39 integer digits, the point and the places.
constexpr int kMaxExactLength = 1 + 39 + 1 + kExactFractionDigits;

// Adds one unit in the last place of a digit string, carrying into a new leading digit if need be.
void incrementDigits(std::string &digits)
{
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

void appendAscii(std::u16string &text, std::string_view ascii)
{
    text.append(ascii.begin(), ascii.end());
}

} // namespace

std::u16string referenceReportNumber(float value, int precision, char16_t separator)
{
    // Locale-independent, and exact: C's "%.149f" in the "C" locale.
    char exactText[kMaxExactLength];
    const std::to_chars_result written =
        std::to_chars(exactText, exactText + kMaxExactLength, value, std::chars_format::fixed,
                      kExactFractionDigits);
    std::string_view exact(exactText, written.ptr);

    const bool negative = exact.front() == '-';
    if (negative)
        exact.remove_prefix(1);
    const auto pointAt = static_cast<int>(exact.find('.'));
    // digits[i] is the digit worth 10^(pointAt - 1 - i).
    const std::string digits =
        std::string(exact.substr(0, pointAt)).append(exact.substr(pointAt + 1));

    const std::u16string zero{u'0', separator, u'0'};
    const auto firstSignificant = static_cast<int>(digits.find_first_not_of('0'));
    if (firstSignificant < 0)
        return zero;

    // Digits before the point: 0 from 0.1 up to 1, negative below 0.1.
    const int integerDigits = pointAt - firstSignificant;
    // The place value 10^lastKept of the last digit kept: tenths, or `precision` significant
    // digits where that keeps fewer.
    const int lastKept = integerDigits <= precision - 1 ? -1 : integerDigits - precision;
    const int keptCount = pointAt - lastKept;
    std::string rounded = digits.substr(0, keptCount);
    // At or above half a unit rounds up: so an exact half goes away from zero.
    if (digits[keptCount] >= '5')
        incrementDigits(rounded);
    rounded.erase(0, rounded.find_first_not_of('0'));
    if (rounded.empty())
        return zero;

    std::u16string text;
    if (negative)
        text.push_back(u'-');
    const int roundedIntegerDigits = static_cast<int>(rounded.size()) + lastKept;
    if (roundedIntegerDigits <= precision) {
        if (lastKept < 0) {
            const std::string_view integerPart(rounded.data(), rounded.size() - 1);
            appendAscii(text, integerPart.empty() ? "0" : integerPart);
            text.push_back(separator);
            text.push_back(static_cast<char16_t>(rounded.back()));
        } else {
            appendAscii(text, rounded);
            appendAscii(text, std::string(lastKept, '0'));
            text.push_back(separator);
            text.push_back(u'0');
        }
        return text;
    }

    std::string further = rounded.substr(1, precision - 1);
    further.erase(further.find_last_not_of('0') + 1);
    text.push_back(static_cast<char16_t>(rounded.front()));
    if (!further.empty()) {
        text.push_back(separator);
        appendAscii(text, further);
    }
    text.push_back(u'E');
    appendAscii(text, std::to_string(roundedIntegerDigits - 1));
    return text;
}

} // namespace support
