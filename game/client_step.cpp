// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/client_step.h"

#include "link/report_line/report.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// The client steps along its heading, whose float the report rounds: beside that rounding, a
// margin for the float and for our sine and cosine.
constexpr double kAngleMargin = 1e-4;

// The client stores each coordinate as the float nearest to its exact sum, which is within half
// the spacing of the floats there, 2^-24 of the value; beside that, a margin for our arithmetic.
double floatRounding(double value)
{
    return std::abs(value) * 0x1p-24 + 1e-9;
}

double coordinateRounding(double value)
{
    return serverlink::reportNumberRounding(value, serverlink::kCoordinatePrecision);
}

// The motion step's direction, clockwise from screen-up. Whole turns come off in degrees, where
// fmod is exact.
Point directionOf(double angleDegrees)
{
    const double radians = (std::fmod(angleDegrees, 360.0) - 90) * kRadiansPerDegree;
    return {std::cos(radians), std::sin(radians)};
}

// How far a step of `distance` along the client's heading can end from one along the reported
// angle: the chord of the angle's rounding, at most the circle's diameter.
double headingReach(double angleDegrees, std::int32_t distance)
{
    const double rounding =
        serverlink::reportNumberRounding(angleDegrees, serverlink::kAnglePrecision) + kAngleMargin;
    return distance * std::min(2.0, rounding * kRadiansPerDegree);
}

} // namespace

Place placeOf(const Pose &report)
{
    return {report.topLeft,
            {coordinateRounding(report.topLeft.x), coordinateRounding(report.topLeft.y)}};
}

Place placeBefore(const Pose &report, std::int32_t distance)
{
    const Point step = directionOf(report.angle);
    const double reach = headingReach(report.angle, distance);
    const Place reported = placeOf(report);
    return {{report.topLeft.x - distance * step.x, report.topLeft.y - distance * step.y},
            {reported.slack.x + reach + floatRounding(report.topLeft.x),
             reported.slack.y + reach + floatRounding(report.topLeft.y)}};
}

bool isStepTo(const Place &from, const Pose &report, std::int32_t distance)
{
    const Point step = directionOf(report.angle);
    const double reach = headingReach(report.angle, distance);
    const Place reported = placeOf(report);
    const auto fits = [&](double start, double along, double slack, double end, double endSlack) {
        return std::abs(start + distance * along - end) <=
               slack + endSlack + reach + floatRounding(end);
    };
    return fits(from.at.x, step.x, from.slack.x, report.topLeft.x, reported.slack.x) &&
           fits(from.at.y, step.y, from.slack.y, report.topLeft.y, reported.slack.y);
}

} // namespace game
