// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/point.h"
#include "game/pose.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace game {

// Where a shell whose report `firstReport` is its flight's `steps`-th was fired from: that many
// shell steps back along its angle, which is where its owner's tank stood when "gun" was pressed.
Point firingPoint(const Pose &firstReport, std::int64_t steps = 1);

// One shell's run of reports, each one shell step on from the one before along the same angle.
class Flight {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The flight that a report begins, its `steps`-th when the reports before were lost; it has
    // swept from the firing point to the report. It scores only when `mayScore`: when it began
    // where its player's tank was seen.
    Flight(const Pose &firstReport, TimePoint at, std::int64_t steps = 1, bool mayScore = true);

    // How many steps on `report` is along this flight, up to the rounding of the report numbers:
    // 1 for its next report, more when the reports between were lost.
    std::optional<std::int64_t> stepsTo(const Pose &report) const;
    // Whether `report` is this flight's next step.
    bool isContinuedBy(const Pose &report) const { return stepsTo(report) == 1; }
    // Whether `report` says exactly what the last one said.
    bool isRepeatedBy(const Pose &report) const;
    // The next report: the shell sweeps from the last one to it (not at all for a repeat).
    void continueWith(const Pose &report, TimePoint at);

    // The last report, where the shell is now.
    const Pose &shell() const { return shell_; }
    TimePoint lastReportAt() const { return lastReportAt_; }
    // Where the marker's box was before the last report: the last report swept from here to it.
    Point sweptFrom() const { return sweptFrom_; }

    // A flight hits at most once; after that it is ignored for hits and no longer drawn.
    bool hasHit() const { return hasHit_; }
    void markHit() { hasHit_ = true; }
    bool mayScore() const { return mayScore_; }

private:
    Pose shell_;
    Point sweptFrom_;
    TimePoint lastReportAt_;
    bool hasHit_ = false;
    bool mayScore_;
};

} // namespace game
