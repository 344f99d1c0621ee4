// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/report_reader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

namespace tankserver {

namespace {

// Coordinates carry up to 6 significant digits; readNumber's limits on digits and exponent, and
// longestNumber's bound, all derive from it.
constexpr int kCoordinatePrecision = 6;
constexpr int kAnglePrecision = 5;

// The largest float is 3.40282E38.
constexpr int kLargestExponent = 38;

// "0.0" and "1E6".
constexpr std::size_t kShortestNumber = 3;

// A sign, `precision` digits, the separator, "E" and a two-digit exponent.
constexpr std::size_t longestNumber(int precision)
{
    // For precision 6 that is 11 characters, as in -1.23456E12.
    return static_cast<std::size_t>(precision) + 5;
}

constexpr std::size_t kLongestCoordinate = longestNumber(kCoordinatePrecision);

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// `separator` is '\0' while no number of the line has shown which one the client uses.
bool isSeparator(char c, char separator)
{
    // Once a separator is known only that character matches, so later numbers of the line must use
    // the same one.
    return separator != '\0' ? c == separator : c == '.' || c == ',' || c == '?';
}

std::size_t digitsFrom(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

// With precision 6, "6" and "38" pass, while "5", "05", "39" and "+7" fail.
bool isExponent(std::string_view digits, int precision)
{
    if (digits.empty() || digits.size() > 2 || digits[0] == '0')
        return false;
    int exponent = 0;
    for (const char digit : digits) {
        if (!isDigit(digit))
            return false;
        exponent = exponent * 10 + (digit - '0');
    }
    return exponent >= precision && exponent <= kLargestExponent;
}

// The grammar of the header's readReportNumber. `separator` as for isSeparator; on success it is
// the one the text uses, if it uses one.
std::optional<double> readNumber(std::string_view text, int precision, char &separator)
{
    // The upper bound also keeps the text within the conversion buffer below.
    if (text.size() < kShortestNumber || text.size() > longestNumber(precision))
        return std::nullopt;
    const bool negative = text[0] == '-';
    std::size_t at = negative ? 1 : 0;
    const std::size_t integerDigits = digitsFrom(text, at);
    if (integerDigits == 0)
        return std::nullopt;
    const bool startsWithZero = text[at] == '0';
    if (startsWithZero && integerDigits > 1)
        return std::nullopt;
    at += integerDigits;

    char used = '\0';
    std::size_t fractionDigits = 0;
    if (at < text.size() && isSeparator(text[at], separator)) {
        used = text[at++];
        fractionDigits = digitsFrom(text, at);
        at += fractionDigits;
    }

    const auto significantDigits = static_cast<std::size_t>(precision);
    if (at == text.size()) {
        // Tenths, or with `precision` digits before the separator whole units.
        const char tenths = text.back();
        // With precision 6, "12345.6" and "123456.0" pass. "123456.7" fails for having seven
        // significant digits. "-0.0" fails, so zero's only plain spelling is "0.0". "123" fails
        // for lacking a separator.
        const bool plainForm = used != '\0' && fractionDigits == 1 &&
                               integerDigits <= significantDigits &&
                               (integerDigits < significantDigits || tenths == '0') &&
                               !(negative && startsWithZero && tenths == '0');
        if (!plainForm)
            return std::nullopt;
    } else {
        // One digit before the separator, and no trailing zeros after it.
        const bool wellFormedMantissa =
            integerDigits == 1 && !startsWithZero &&
            (used == '\0' ||
             (fractionDigits >= 1 && fractionDigits < significantDigits && text[at - 1] != '0'));
        // "1E6" and "1.5E6" pass; "1.50E6", "1.E6" and "12E6" fail.
        if (!wellFormedMantissa || text[at] != 'E' || !isExponent(text.substr(at + 1), precision))
            return std::nullopt;
    }

    // Every character was checked to be a digit, '-', 'E' or the separator, so only the separator
    // has to change for from_chars.
    std::array<char, longestNumber(kCoordinatePrecision)> buffer;
    for (std::size_t i = 0; i < text.size(); ++i)
        buffer[i] = text[i] == used ? '.' : text[i];
    double value = 0;
    const std::from_chars_result parsed =
        std::from_chars(buffer.data(), buffer.data() + text.size(), value);
    // Text such as 9.9E38 passes the grammar but exceeds float's range, so it fails here.
    if (parsed.ec != std::errc{} || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    // Only a number that succeeded and used a separator fixes it for the rest of the line.
    if (used != '\0')
        separator = used;
    return value;
}

} // namespace

std::optional<ReadReport> readReport(std::string_view line,
                                     std::optional<std::string_view> knownPlayer)
{
    // The line is read from the right. The angle follows the last ';' and Y follows the last space
    // before it. In the head before that space, the player number, the kind digit and X run
    // together.
    const std::size_t semicolon = line.rfind(';');
    if (semicolon == std::string_view::npos)
        return std::nullopt;
    const std::size_t space = line.rfind(' ', semicolon);
    if (space == std::string_view::npos)
        return std::nullopt;
    char separator = '\0';
    const std::optional<double> angle =
        readNumber(line.substr(semicolon + 1), kAnglePrecision, separator);
    const std::optional<double> y =
        readNumber(line.substr(space + 1, semicolon - space - 1), kCoordinatePrecision, separator);
    if (!angle || !y)
        return std::nullopt;

    struct Split {
        std::size_t kindAt;
        double x;
    };
    // Ordered by X's length, so by the player number's length from the longest down.
    std::array<Split, kLongestCoordinate - kShortestNumber + 1> splits;
    std::size_t splitCount = 0;
    const std::string_view head = line.substr(0, space);
    // Each X length from 3 to 11 is tried, leaving at least one character for the kind digit. For
    // the head "1010.5", length 3 gives player "10", shell, X 0.5. Length 4 gives player "1",
    // tank, X 10.5. Length 5 fails on the leading zero of "010.5".
    for (std::size_t xLength = kShortestNumber;
         xLength <= kLongestCoordinate && xLength < head.size(); ++xLength) {
        const std::size_t kindAt = head.size() - xLength - 1;
        if (head[kindAt] != '0' && head[kindAt] != '1')
            continue;
        // Each candidate gets its own copy, so one candidate X's separator does not bind the
        // others.
        char xSeparator = separator;
        if (const std::optional<double> x =
                readNumber(head.substr(kindAt + 1), kCoordinatePrecision, xSeparator))
            splits[splitCount++] = {kindAt, *x};
    }
    if (splitCount == 0)
        return std::nullopt;

    const Split *chosen = nullptr;
    // Each split's player number has a different length, so at most one split can match.
    if (knownPlayer) {
        for (std::size_t i = 0; i < splitCount && !chosen; ++i)
            if (head.substr(0, splits[i].kindAt) == *knownPlayer)
                chosen = &splits[i];
    }
    // Otherwise the longest X is chosen, unless its player number is empty and another split
    // exists. For "1010.5" that is player "1", tank, X 10.5.
    if (!chosen) {
        // Only the last split can have an empty player number.
        chosen = &splits[splitCount - 1];
        if (splitCount > 1 && chosen->kindAt == 0)
            --chosen;
    }
    // The flag is true only when the head allowed exactly one split.
    return ReadReport{{std::string(head.substr(0, chosen->kindAt)),
                       head[chosen->kindAt] == '0' ? ReportKind::Tank : ReportKind::Shell,
                       chosen->x, *y, *angle},
                      splitCount == 1};
}

// The precision check keeps every text within readNumber's buffer. '\0' is not among the accepted
// separators, so a caller must name one.
std::optional<double> readReportNumber(std::string_view text, int precision, char separator)
{
    if ((precision != kCoordinatePrecision && precision != kAnglePrecision) ||
        !isSeparator(separator, '\0'))
        return std::nullopt;
    return readNumber(text, precision, separator);
}

} // namespace tankserver
