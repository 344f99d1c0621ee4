// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace serverlink {

enum class ReportKind { Tank, Shell }; // kind digit '0', '1'

struct PositionReport {
    // The player-number bytes as received ("?" where the client could not encode).
    std::string player;
    ReportKind kind;
    // The values that the number texts denote.
    double x;
    double y;
    double angle;
};

struct ReadReport {
    PositionReport report;
    // Exactly one split was possible: the line sets or changes the connection's player number.
    bool certain;
};

// One way to read where a report line's player number ends, and so its kind digit and X.
struct Split {
    // Bytes of the line that readAllSplits() was given.
    std::string_view player;
    ReportKind kind;
    double x;
};

// The X of a split is a report number of 3 to 11 bytes.
inline constexpr std::size_t kMostSplits = 9;

// Every way to read a report line: the splits from the longest player number to the shortest,
// and the Y and the angle, which all of them share.
struct Splits {
    std::array<Split, kMostSplits> splits;
    std::size_t count;
    double y;
    double angle;

    std::span<const Split> all() const { return {splits.data(), count}; }
};

// A position report line is player number, kind digit, X, " ", Y, ";", angle, and it is read
// from the right: the angle follows the last ";", Y lies between the last space before it and
// the ";", and what is left is player number + kind digit + X. X and Y are report numbers of
// precision 6, the angle of precision 5, all three with one and the same decimal separator: "."
// or "," or "?" (what the client's encoding makes of a non-ASCII one). Nothing marks where the
// player number ends, so every split is listed whose kind digit is "0" or "1" and whose X is a
// report number, and one is chosen: the split with the player number that this connection's
// earlier lines established, if there is one; else the only split; else the split with the
// shortest non-empty player number. "10100.0 50.0;90.0" is player "1" at 100 or player "101" at
// 0: on a connection known as "101" it is the latter, on any other the former.
//
// knownPlayer: the player number of this connection's last certain report, if any. nullopt when
// the line (without its CR LF) is not a report. Never throws; allocates nothing but the player
// number of the report that it returns.
std::optional<ReadReport> readReport(std::string_view line,
                                     std::optional<std::string_view> knownPlayer);

// Every split of the line, for a reader that chooses by more than the player number; nullopt
// when the line is not a report. Never throws, allocates nothing.
std::optional<Splits> readAllSplits(std::string_view line);

// The value of one report number of precision P (5 or 6) with the given separator ('.', ',' or
// '?'), or nullopt when the client cannot send that text: exactly the texts that
// reportNumberText() makes of some float, which are those that it makes of the float nearest to
// their value. So "-0.0", "048.0", "1.50E6" and "1E5" at precision 6 are not report numbers.
std::optional<double> readReportNumber(std::string_view text, int precision, char separator);

} // namespace serverlink
