// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "core/heading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace core {

double headingFromDialValue(float dialValue)
{
    const double value = dialValue;
    // Dial -45 gives heading 45, dial 30 gives 330, and dial 180 gives 180.
    if (value < 0)
        return -value;
    if (value > 0)
        return 360.0 - value;
    return 0.0;
}

float dialValueForOffset(double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    // The clamp keeps rounding from pushing the cosine outside [-1, 1], where acos would return
    // NaN.
    const double cosine = length > 0 ? std::clamp(-dy / length, -1.0, 1.0) : 0.0;
    const double fromUp = std::acos(cosine) * (180.0 / std::numbers::pi);
    // With the pointer straight right (dx 10, dy 0), the cosine is 0, so fromUp is 90 and the
    // value is -90.
    const float value = static_cast<float>(dx >= 0 ? -fromUp : fromUp);
    // Straight down with dx 0 gives -180, which is mapped to 180 to keep the range (-180, 180].
    return value == -180.0f ? 180.0f : value;
}

bool changesAngle(float current, float candidate)
{
    constexpr double kSameAngle = 0.0001;
    return std::fabs(double(candidate) - double(current)) > kSameAngle;
}

} // namespace core
