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

// A number with a fixed count of decimals.
std::string fixed(double value, int decimals);

// "1.23x" for a ratio, with the verdict against an upper aim: "ok" or "over the aim".
std::string ratioVerdict(double ratio, double aim);

} // namespace bench
