// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "client_logic/flight_step.h"

#include "core/field_bounds.h"

namespace client_logic {

bool flightStep(core::FieldPoint &shell, float angle, std::int32_t distance, OuterSize outerSize)
{
    shell = core::motionStep(shell, angle, distance);
    return core::hasPassedAnEdge(shell, outerSize.width, outerSize.height);
}

} // namespace client_logic
