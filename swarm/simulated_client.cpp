// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/simulated_client.h"

#include "core/field_bounds.h"
#include "link/report_line/line_encoding.h"
#include "link/report_line/report.h"

namespace swarm {

// The heading is kept as a double for the motion steps and as a float for the angle that the
// reports carry.
SimulatedClient::SimulatedClient(std::u16string playerNumber, core::FieldPoint tank, double heading,
                                 FlightBounds bounds)
    : playerNumber_(std::move(playerNumber))
    , tank_(tank)
    , heading_(heading)
    , tankAngle_(static_cast<float>(heading))
    , bounds_(bounds)
{
}

void SimulatedClient::turnTo(double heading)
{
    heading_ = heading;
    tankAngle_ = static_cast<float>(heading);
}

std::string SimulatedClient::drive()
{
    // The tank moves one tank step along its heading before the report, so each drive report shows
    // the new place, as kind '0'.
    tank_ = core::motionStep(tank_, heading_, core::kTankStep);
    return report(u'0', tank_, tankAngle_);
}

void SimulatedClient::fire()
{
    // Firing starts the shell at the tank's place and angle, over any shell still in flight.
    shell_ = tank_;
    shellAngle_ = tankAngle_;
    shellFlying_ = true;
}

std::string SimulatedClient::flightTick()
{
    shell_ = core::motionStep(shell_, shellAngle_, core::kShellStep);
    // The tick that passes an edge ends the flight and still reports where the shell went, as kind
    // '1'.
    if (core::hasPassedAnEdge(shell_, bounds_.width, bounds_.height))
        shellFlying_ = false;
    return report(u'1', shell_, shellAngle_);
}

std::string SimulatedClient::report(char16_t kind, core::FieldPoint at, float angle) const
{
    // The line has no line end; the caller adds it.
    return serverlink::encodeText(
        serverlink::positionReportLine(playerNumber_, kind, at.x, at.y, angle, decimalSeparator_));
}

} // namespace swarm
