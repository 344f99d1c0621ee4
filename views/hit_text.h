// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/hit_event.h"

#include <QString>

namespace views {

// Who hit whom, "6 hit 8", the numbers as plain text.
QString hitText(const game::HitEvent &hit);

} // namespace views
