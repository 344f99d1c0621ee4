// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_scale.h"

#include "game/field.h"

#include <algorithm>

namespace field {

double fieldScale(QSizeF view)
{
    return std::max(0.0,
                    std::min(view.width() / game::kFieldWidth, view.height() / game::kFieldHeight));
}

} // namespace field
