// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "core/heading.h"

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

} // namespace core
