// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

// How the window's harness runs the tick rows, and how the driver labels what it measured.
namespace bench {

constexpr int kRealTicks = 30;
constexpr int kDrivenTicks = 1000;
// A leak grows steadily; a cache that fills once does not, so the middle reading tells which.
constexpr int kEarlyDrivenTicks = 10;
constexpr int kMiddleDrivenTicks = kDrivenTicks / 2;
// What the harness prints at its end, and the driver reads: each figure a double.
constexpr const char *kHarnessFigures = "cpu_seconds %lf wall_seconds %lf rss_early_kib %lf "
                                        "rss_middle_kib %lf rss_late_kib %lf\n";

} // namespace bench
