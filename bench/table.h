// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>
#include <vector>

namespace bench {

// One line of the result table.
struct Row {
    std::string name;
    std::string figure;
    std::string comparedWith;
    std::string verdict;
};

// Prints the rows under a header, each column as wide as its widest cell.
void printTable(const std::vector<Row> &rows);

// A number with a fixed count of decimals, or with its sign always shown.
std::string fixed(double value, int decimals);
std::string signedFixed(double value, int decimals);

// "ok (aim: ...)" or "over the aim (...)".
std::string verdict(bool met, const std::string &aim);
// "1.23x" for a ratio, with the verdict against an upper aim: "ok (aim <= 1.2x)" or "over the
// aim (aim <= 1.2x)".
std::string ratioVerdict(double ratio, double aim);

// The median, and the value below which the fraction of the samples lie (nearest rank).
double median(std::vector<double> samples);
double percentile(std::vector<double> samples, double fraction);

} // namespace bench
