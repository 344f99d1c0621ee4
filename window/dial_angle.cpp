// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/dial_angle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace controls {

float dialValueForOffset(double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    const double cosine = length > 0 ? std::clamp(-dy / length, -1.0, 1.0) : 0.0;
    const double fromUp = std::acos(cosine) * (180.0 / std::numbers::pi);
    // Right of the centre (dx >= 0) the turn from up is clockwise, so it is negated. Straight
    // down, (0, 1), gives cosine -1 and 180, which becomes -180 here and 180 on the next line.
    const float value = static_cast<float>(dx >= 0 ? -fromUp : fromUp);
    return value == -180.0f ? 180.0f : value;
}

} // namespace controls
