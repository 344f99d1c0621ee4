// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_scale.h"

#include "core/field_geometry.h"

#include <algorithm>

namespace field {

double fieldScale(QSizeF view)
{
    return std::max(0.0,
                    std::min(view.width() / core::kFieldWidth, view.height() / core::kFieldHeight));
}

} // namespace field
