// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "table.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace bench {

void printTable(const std::vector<Row> &rows)
{
    const Row header{"row", "figure", "compared with", "ratio / verdict (aim)"};
    std::array<std::size_t, 3> widths{};
    for (const Row &row : rows) {
        widths[0] = std::max({widths[0], row.name.size(), header.name.size()});
        widths[1] = std::max({widths[1], row.figure.size(), header.figure.size()});
        widths[2] = std::max({widths[2], row.comparedWith.size(), header.comparedWith.size()});
    }
    const auto print = [&](const Row &row) {
        std::printf("%-*s  %-*s  %-*s  %s\n", static_cast<int>(widths[0]), row.name.c_str(),
                    static_cast<int>(widths[1]), row.figure.c_str(), static_cast<int>(widths[2]),
                    row.comparedWith.c_str(), row.verdict.c_str());
    };
    print(header);
    print({std::string(widths[0], '-'), std::string(widths[1], '-'), std::string(widths[2], '-'),
           std::string(header.verdict.size(), '-')});
    for (const Row &row : rows)
        print(row);
}

std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string ratioVerdict(double ratio, double aim)
{
    return fixed(ratio, 2) + "x, " + (ratio <= aim ? "ok" : "over the aim") +
           " (aim <= " + fixed(aim, 1) + "x)";
}

} // namespace bench
