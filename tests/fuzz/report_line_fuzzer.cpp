// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// Builds position report lines from arbitrary input and checks them on their way to the wire: the
// numbers against the reference method, their form, and the encoding of every code unit.
//
// Input: one byte whose low bit picks the kind digit, the decimal separator (a little-endian
// UTF-16 code unit), X, Y and the angle (little-endian float bit patterns), then the player
// number's code units, little-endian, to the end.

#include "link/report_line/line_encoding.h"
#include "link/report_line/report.h"
#include "reference_report_number.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kHeaderSize = 1 + 2 + 3 * 4;

std::uint32_t littleEndian(const std::uint8_t *bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

bool isDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

bool allDigits(std::u16string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// "-12.3" or "-1.23457E6" and "1E6", with `separator` for the point.
bool hasReportForm(std::u16string_view number, char16_t separator)
{
    if (number.starts_with(u'-'))
        number.remove_prefix(1);
    const std::size_t exponentAt = number.find(u'E');
    if (exponentAt == std::u16string_view::npos) {
        const std::size_t separatorAt = number.find(separator);
        return std::count(number.begin(), number.end(), separator) == 1 &&
               allDigits(number.substr(0, separatorAt)) && separatorAt + 2 == number.size() &&
               isDigit(number.back());
    }
    const std::u16string_view mantissa = number.substr(0, exponentAt);
    if (!allDigits(number.substr(exponentAt + 1)) || mantissa.empty() || mantissa[0] == u'0' ||
        !isDigit(mantissa[0]))
        return false;
    return mantissa.size() == 1 ||
           (mantissa[1] == separator && allDigits(mantissa.substr(2)) && mantissa.back() != u'0');
}

std::string printable(std::u16string_view text)
{
    std::string out;
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out.push_back(static_cast<char>(unit));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned{unit});
            out += escaped;
        }
    }
    return out;
}

void check(bool holds, const char *what, std::u16string_view line)
{
    if (!holds) {
        std::fprintf(stderr, "%s\n  line: %s\n", what, printable(line).c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < kHeaderSize)
        return 0;
    const char16_t kindDigit = data[0] & 1 ? u'1' : u'0';
    const auto separator = static_cast<char16_t>(littleEndian(data + 1, 2));
    // No locale's decimal symbol could be read as part of a number.
    if (isDigit(separator) || separator == u'-' || separator == u'E')
        return 0;
    float numbers[3];
    for (int i = 0; i < 3; ++i) {
        numbers[i] = std::bit_cast<float>(littleEndian(data + 3 + 4 * i, 4));
        // Positions and angles are always finite: the formatting requires it.
        if (!std::isfinite(numbers[i]))
            return 0;
    }
    std::u16string playerNumber;
    for (std::size_t at = kHeaderSize; at + 1 < size; at += 2)
        playerNumber.push_back(static_cast<char16_t>(littleEndian(data + at, 2)));

    const std::u16string line = serverlink::positionReportLine(playerNumber, kindDigit, numbers[0],
                                                               numbers[1], numbers[2], separator);
    std::string bytes;
    serverlink::encodeLine(line, bytes);

    const std::u16string texts[] = {
        support::referenceReportNumber(numbers[0], 6, separator),
        support::referenceReportNumber(numbers[1], 6, separator),
        support::referenceReportNumber(numbers[2], 5, separator),
    };
    check(line == playerNumber + kindDigit + texts[0] + u' ' + texts[1] + u';' + texts[2],
          "the line is not the player number, kind digit and reference texts", line);
    std::size_t numberAt = playerNumber.size() + 1;
    for (const std::u16string &text : texts) {
        check(hasReportForm(std::u16string_view(line).substr(numberAt, text.size()), separator),
              "a number has neither one separator nor the exponent form", line);
        numberAt += text.size() + 1;
    }

    check(bytes.size() == line.size() + 2 && bytes.ends_with("\r\n"),
          "the bytes are not one per code unit and CR LF", line);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const char16_t unit = i < playerNumber.size() ? playerNumber[i] : line[i];
        check(byte < 0x80, "a byte is outside ASCII", line);
        check(byte == (unit < 0x80 ? unit : u'?'),
              "a code unit is neither passed through as ASCII nor replaced by '?'", line);
    }
    return 0;
}
