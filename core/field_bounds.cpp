// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "core/field_bounds.h"

namespace core {

bool hasPassedAnEdge(FieldPoint at, int outerWidth, int outerHeight)
{
    return at.x < 0 || at.x > static_cast<float>(outerWidth) || at.y < 0 ||
           at.y > static_cast<float>(outerHeight);
}

} // namespace core
