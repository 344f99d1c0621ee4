// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace bench {

void printTable(const std::vector<Row> &rows)
{
    using Line = std::array<std::string, 4>;
    // The second line is left empty here and becomes the dash rule once the widths are known; the
    // header counts toward those widths.
    std::vector<Line> lines{{"row", "figure", "compared with", "ratio / verdict (aim)"}, {}};
    for (const Row &row : rows)
        lines.push_back({row.name, row.figure, row.comparedWith, row.verdict});
    std::array<std::size_t, 4> widths{};
    for (const Line &line : lines)
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], line[column].size());
    // The last column is printed unpadded, so its rule is only as long as its header.
    for (std::size_t column = 0; column < widths.size(); ++column)
        lines[1][column] = std::string(column < 3 ? widths[column] : lines[0][3].size(), '-');
    for (const Line &line : lines) {
        std::printf("%-*s  %-*s  %-*s  %s\n", int(widths[0]), line[0].c_str(), int(widths[1]),
                    line[1].c_str(), int(widths[2]), line[2].c_str(), line[3].c_str());
    }
}

std::string fixed(double value, int decimals)
{
    // snprintf cuts anything longer than 63 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string signedFixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%+.*f", decimals, value);
    return text;
}

std::string verdict(bool met, const std::string &aim)
{
    return met ? "ok (aim: " + aim + ")" : "over the aim (" + aim + ")";
}

// For example, 1.204 against an aim of 1.2 rounds to 1.20 and is shown and judged as ok.
std::string ratioVerdict(double ratio, double aim)
{
    // Judged as shown: a difference below the last digit is below what the bench can tell.
    const bool met = std::round(ratio * 100) / 100 <= aim;
    return fixed(ratio, 2) + "x, " + (met ? "ok" : "over the aim") + " (aim <= " + fixed(aim, 1) +
           "x)";
}

// This sorts a copy. An odd count takes the middle value, and an even count averages the two
// middle values, so {1,2,3,4} gives 2.5. The samples must not be empty.
double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 != 0 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

// The rank is ceil(fraction × count), at least 1. For example, 0.95 of 20 samples gives rank 19,
// the 19th smallest value. The fraction must lie within 0 to 1.
double percentile(std::vector<double> samples, double fraction)
{
    const auto rank =
        std::max(std::size_t(std::ceil(fraction * double(samples.size()))), std::size_t(1));
    std::sort(samples.begin(), samples.end());
    return samples[rank - 1];
}

} // namespace bench
