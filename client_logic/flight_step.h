// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "client_logic/outer_size.h"
#include "core/motion.h"

#include <cstdint>

namespace client_logic {

// The flight tick's move and bound tests: the shell `distance` pixels on along its angle, from
// where it is stored; whether it has passed an edge of a window of `outerSize`, which ends the
// flight. A coordinate exactly on an edge has not passed it.
bool flightStep(core::FieldPoint &shell, float angle, std::int32_t distance, OuterSize outerSize);

} // namespace client_logic
