// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "core/heading.h"

#include <cmath>

namespace core {

double headingFromDialValue(float dialValue)
{
    const double value = dialValue;
    if (value < 0)
        return -value;
    if (value > 0)
        return 360.0 - value;
    return 0.0;
}

bool changesAngle(float current, float candidate)
{
    constexpr double kSameAngle = 0.0001;
    return std::fabs(double(candidate) - double(current)) > kSameAngle;
}

} // namespace core
