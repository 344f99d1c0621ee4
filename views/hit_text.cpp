// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/hit_text.h"

#include "views/display_text.h"

namespace views {

QString hitText(const game::HitEvent &hit)
{
    return playerText(hit.shooterNumber) + QStringLiteral(" hit ") + playerText(hit.targetNumber);
}

} // namespace views
