// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/point.h"
#include "game/pose.h"

#include <chrono>

namespace game {

// Where a shell whose first report is `firstReport` was fired from: one shell step back along its
// angle, which is where its owner's tank stood when "gun" was pressed.
Point firingPoint(const Pose &firstReport);

// One shell's run of reports, each one shell step on from the one before along the same angle.
class Flight {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The flight that a report begins; it has swept from the firing point to the report.
    Flight(const Pose &firstReport, TimePoint at);

    // Whether `report` is this flight's next step, up to the rounding of the report numbers.
    bool isContinuedBy(const Pose &report) const;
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

private:
    Pose shell_;
    Point sweptFrom_;
    TimePoint lastReportAt_;
    bool hasHit_ = false;
};

} // namespace game
