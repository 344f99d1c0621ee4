// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/report_line/report_reader.h"

#include "link/report_line/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace serverlink {

namespace {

// "0.0" and "1E6".
constexpr std::size_t kShortestNumber = 3;
constexpr std::size_t kLongestCoordinate = longestReportNumber(kCoordinatePrecision);

bool isSentSeparator(char c)
{
    return c == '.' || c == ',' || c == '?';
}

// The first character of the text that can be a separator; without one, any separator gives the
// same text.
char separatorIn(std::string_view text)
{
    const auto found = std::find_if(text.begin(), text.end(), isSentSeparator);
    return found == text.end() ? '.' : *found;
}

// `separator` is '\0' while no number of the line has shown which one the client uses; on
// success it is the one this text uses, if it uses one. A text is a report number when the float
// nearest to its value formats to it: every rounding unit of the form is more than twice the
// spacing of the floats there, so no other float can.
std::optional<double> readNumber(std::string_view text, int precision, char &separator)
{
    if (text.size() < kShortestNumber || text.size() > longestReportNumber(precision))
        return std::nullopt;
    const char used = separator != '\0' ? separator : separatorIn(text);
    std::array<char, kLongestCoordinate> decimal;
    const auto end = std::replace_copy(text.begin(), text.end(), decimal.begin(), used, '.');
    float nearest = 0;
    const std::from_chars_result parsed = std::from_chars(decimal.data(), end, nearest);
    if (parsed.ec != std::errc{} || !std::isfinite(nearest))
        return std::nullopt;
    const ReportNumberText formatted = reportNumberText(nearest, precision, used);
    const auto sameUnit = [](char byte, char16_t unit) {
        return static_cast<unsigned char>(byte) == unit;
    };
    if (!std::ranges::equal(text, formatted.view(), sameUnit))
        return std::nullopt;
    double value = 0;
    std::from_chars(decimal.data(), end, value);
    if (std::find(text.begin(), text.end(), used) != text.end())
        separator = used;
    return value;
}

} // namespace

std::optional<Splits> readAllSplits(std::string_view line)
{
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

    static_assert(kMostSplits == kLongestCoordinate - kShortestNumber + 1);
    Splits read{{}, 0, *y, *angle};
    const std::string_view head = line.substr(0, space);
    for (std::size_t xLength = kShortestNumber;
         xLength <= kLongestCoordinate && xLength < head.size(); ++xLength) {
        const std::size_t kindAt = head.size() - xLength - 1;
        if (head[kindAt] != '0' && head[kindAt] != '1')
            continue;
        char xSeparator = separator;
        if (const std::optional<double> x =
                readNumber(head.substr(kindAt + 1), kCoordinatePrecision, xSeparator))
            read.splits[read.count++] = {head.substr(0, kindAt),
                                         head[kindAt] == '0' ? ReportKind::Tank : ReportKind::Shell,
                                         *x};
    }
    if (read.count == 0)
        return std::nullopt;
    return read;
}

std::optional<ReadReport> readReport(std::string_view line,
                                     std::optional<std::string_view> knownPlayer)
{
    const std::optional<Splits> read = readAllSplits(line);
    if (!read)
        return std::nullopt;
    const std::span<const Split> splits = read->all();
    const Split *chosen = nullptr;
    if (knownPlayer)
        for (const Split &split : splits)
            if (!chosen && split.player == *knownPlayer)
                chosen = &split;
    if (!chosen) {
        // Only the last split can have an empty player number.
        chosen = &splits.back();
        if (splits.size() > 1 && chosen->player.empty())
            --chosen;
    }
    return ReadReport{{std::string(chosen->player), chosen->kind, chosen->x, read->y, read->angle},
                      splits.size() == 1};
}

std::optional<double> readReportNumber(std::string_view text, int precision, char separator)
{
    if ((precision != kCoordinatePrecision && precision != kAnglePrecision) ||
        !isSentSeparator(separator))
        return std::nullopt;
    return readNumber(text, precision, separator);
}

} // namespace serverlink
