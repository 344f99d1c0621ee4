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
double headingReach(double angleDegrees, double distance)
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

Place placeBefore(const Pose &report, double distance)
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
    return isStepsTo(from, report, distance, 1);
}

// Each step's sum is rounded to a float on its way, no coarser than the floats of the larger end.
bool isStepsTo(const Place &from, const Pose &report, std::int32_t distance, std::int64_t steps)
{
    const Point step = directionOf(report.angle);
    const double length = double(distance) * double(steps);
    const double reach = headingReach(report.angle, length);
    const Place reported = placeOf(report);
    const auto fits = [&](double start, double along, double slack, double end, double endSlack) {
        const double onTheWay =
            double(steps - 1) * floatRounding(std::max(std::abs(start), std::abs(end)));
        return std::abs(start + length * along - end) <=
               slack + endSlack + reach + floatRounding(end) + onTheWay;
    };
    return fits(from.at.x, step.x, from.slack.x, report.topLeft.x, reported.slack.x) &&
           fits(from.at.y, step.y, from.slack.y, report.topLeft.y, reported.slack.y);
}

std::optional<std::int64_t> straightSteps(const Place &from, const Pose &report,
                                          std::int32_t distance)
{
    if (isStepTo(from, report, distance))
        return 1;
    const Point step = directionOf(report.angle);
    const double along =
        (report.topLeft.x - from.at.x) * step.x + (report.topLeft.y - from.at.y) * step.y;
    const double nearest = std::round(along / distance);
    // Beyond any time that a game lasts, and beyond what the sums keep exact.
    if (!(nearest >= 1 && nearest <= 0x1p40))
        return std::nullopt;
    // Far out, where the report numbers round to more than a step, the fewest that fit.
    for (std::int64_t steps = std::max<std::int64_t>(2, std::int64_t(nearest) - 2);
         steps <= std::int64_t(nearest) + 2; ++steps)
        if (isStepsTo(from, report, distance, steps))
            return steps;
    return std::nullopt;
}

std::int64_t fewestSteps(const Place &from, const Pose &report, std::int32_t distance)
{
    if (isStepTo(from, report, distance))
        return 1;
    // Where the last step began, and how far that lies from `from`, give or take the roundings of
    // both places and of each step's floats.
    const Place before = placeBefore(report, distance);
    const double apart = std::hypot(before.at.x - from.at.x, before.at.y - from.at.y);
    const double largest = std::max({std::abs(from.at.x), std::abs(from.at.y),
                                     std::abs(report.topLeft.x), std::abs(report.topLeft.y)});
    const double slack = std::hypot(from.slack.x + before.slack.x, from.slack.y + before.slack.y);
    const double stepSlack = std::numbers::sqrt2 * floatRounding(largest + apart);
    // Steps along any headings reach every point within their sum, but a single step only its
    // circle.
    double earlier = std::ceil(std::max(0.0, apart - slack) / (distance + stepSlack));
    if (earlier <= 1)
        earlier = std::abs(apart - distance) <= slack + stepSlack ? 1 : 2;
    return static_cast<std::int64_t>(std::min(earlier, 0x1p40)) + 1;
}

} // namespace game
