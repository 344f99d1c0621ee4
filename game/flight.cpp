// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/flight.h"

#include "core/field_geometry.h"
#include "core/motion.h"

#include <cmath>

namespace game {

namespace {

Point stepped(Point from, double angle, std::int32_t distance)
{
    const core::FieldPoint to =
        core::motionStep({static_cast<float>(from.x), static_cast<float>(from.y)}, angle, distance);
    return {to.x, to.y};
}

// How far a report number can lie from the float it was made of: half a unit of its last digit,
// a tenth below 1e5, then the sixth significant digit (at most 5e-6 of the value), with a margin
// for the float the reader's value is narrowed to.
double roundingError(double reported)
{
    const double magnitude = std::abs(reported);
    return magnitude < 1e5 ? 0.05 : 6e-6 * magnitude;
}

// Both reports may be off by their rounding; the angle, rounded to a tenth of a degree, moves
// the step's end by at most 30 * sin(0.05 degrees) = 0.026 px, and the floats by far less.
constexpr double kStepSlack = 0.05;

bool isNextStep(double previous, double predicted, double reported)
{
    return std::abs(predicted - reported) <=
           roundingError(previous) + roundingError(reported) + kStepSlack;
}

} // namespace

Point firingPoint(const Pose &firstReport)
{
    return stepped(firstReport.topLeft, firstReport.angle, -core::kShellStep);
}

Flight::Flight(const Pose &firstReport, TimePoint at)
    : shell_(firstReport)
    , sweptFrom_(firingPoint(firstReport))
    , lastReportAt_(at)
{
}

// One flight's reports all format the same float angle, so their angle texts, and the numbers
// read from them, are equal exactly.
bool Flight::isContinuedBy(const Pose &report) const
{
    if (report.angle != shell_.angle)
        return false;
    const Point next = stepped(shell_.topLeft, shell_.angle, core::kShellStep);
    return isNextStep(shell_.topLeft.x, next.x, report.topLeft.x) &&
           isNextStep(shell_.topLeft.y, next.y, report.topLeft.y);
}

void Flight::continueWith(const Pose &report, TimePoint at)
{
    sweptFrom_ = shell_.topLeft;
    shell_ = report;
    lastReportAt_ = at;
}

} // namespace game
