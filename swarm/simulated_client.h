// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "client_logic/tank_and_shell.h"
#include "core/field_geometry.h"
#include "core/motion.h"

#include <string>
#include <utility>

namespace swarm {

// The bounds of the client's flight tick: a shell that has passed one has ended its flight. The
// client takes its window's outer size, frame included.
using FlightBounds = client_logic::OuterSize;

// The field of a client's window at its default size.
inline constexpr FlightBounds kFieldBounds{core::kFieldWidth, core::kFieldHeight};

// The client's tank and shell without its window, as a swarm's player plays them: by default its
// flights end at the edges of the field, as in a window without a frame.
class SimulatedClient : public client_logic::TankAndShell {
public:
    explicit SimulatedClient(std::u16string playerNumber, core::FieldPoint tank = core::kTankStart,
                             double heading = 0, FlightBounds bounds = kFieldBounds)
        : TankAndShell(std::move(playerNumber), tank, heading, bounds)
    {
    }
};

} // namespace swarm
