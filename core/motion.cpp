// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "core/motion.h"

#include <cmath>

namespace core {

namespace {

constexpr float kQuarterTurn = 90.0f;
constexpr long double kRadiansPerDegree = 3.14159265358979323846264338327950288L / 180.0L;

} // namespace

// The server sees these coordinates, so the arithmetic is fixed: extended precision throughout,
// and only the stored coordinate narrowed to float. Each step starts from the stored floats,
// so the narrowing error accumulates from step to step, as the game expects.
FieldPoint motionStep(FieldPoint from, long double heading, std::int32_t distance)
{
    const long double radians = (heading - kQuarterTurn) * kRadiansPerDegree;
    const long double step = distance;
    FieldPoint to = from;
    to.x = static_cast<float>(static_cast<long double>(from.x) + step * std::cos(radians));
    to.y = static_cast<float>(static_cast<long double>(from.y) + step * std::sin(radians));
    return to;
}

} // namespace core
