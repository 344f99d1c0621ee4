// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/flight.h"

#include "core/field_geometry.h"
#include "game/client_step.h"

namespace game {

Point firingPoint(const Pose &firstReport, std::int64_t steps)
{
    return placeBefore(firstReport, double(steps) * core::kShellStep).at;
}

Flight::Flight(const Pose &firstReport, TimePoint at, std::int64_t steps, bool mayScore)
    : shell_(firstReport)
    , sweptFrom_(firingPoint(firstReport, steps))
    , lastReportAt_(at)
    , mayScore_(mayScore)
{
}

// One flight's reports all format the same float angle, so their angle texts, and the numbers
// read from them, are equal exactly.
std::optional<std::int64_t> Flight::stepsTo(const Pose &report) const
{
    if (report.angle != shell_.angle)
        return std::nullopt;
    return straightSteps(placeOf(shell_), report, core::kShellStep);
}

bool Flight::isRepeatedBy(const Pose &report) const
{
    return report.topLeft.x == shell_.topLeft.x && report.topLeft.y == shell_.topLeft.y &&
           report.angle == shell_.angle;
}

void Flight::continueWith(const Pose &report, TimePoint at)
{
    sweptFrom_ = shell_.topLeft;
    shell_ = report;
    lastReportAt_ = at;
}

} // namespace game
