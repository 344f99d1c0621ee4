// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "client_logic/tank_and_shell.h"

#include "client_logic/flight_step.h"
#include "core/heading.h"
#include "link/report_line/line_encoding.h"
#include "link/report_line/report.h"

namespace client_logic {

// tankAngle_ starts as the heading narrowed to float.
TankAndShell::TankAndShell(std::u16string playerNumber, core::FieldPoint tank, double heading,
                           OuterSize bounds)
    : playerNumber_(std::move(playerNumber))
    , tank_(tank)
    , heading_(heading)
    , tankAngle_(static_cast<float>(heading))
    , bounds_(bounds)
{
}

void TankAndShell::turnTo(double heading)
{
    heading_ = heading;
    // heading_ always takes the new double, but the picture's float angle changes only beyond
    // 0.0001 degrees. So the reported angle can lag slightly behind the heading that moves the
    // tank.
    if (const float angle = static_cast<float>(heading); core::changesAngle(tankAngle_, angle))
        tankAngle_ = angle;
}

std::string TankAndShell::drive()
{
    tank_ = core::motionStep(tank_, heading_, core::kTankStep);
    // The tank moves along the double heading_ but reports the picture's float angle.
    return report(u'0', tank_, tankAngle_);
}

void TankAndShell::fire()
{
    // The shell takes the picture's angle, not heading_, so it flies exactly as the tank is drawn.
    shell_ = tank_;
    shellAngle_ = tankAngle_;
    shellFlying_ = true;
}

std::string TankAndShell::flightTick()
{
    // flightStep moves shell_ in place, so the report carries the position already past the edge.
    if (flightStep(shell_, shellAngle_, core::kShellStep, bounds_))
        shellFlying_ = false;
    return report(u'1', shell_, shellAngle_);
}

std::string TankAndShell::report(char16_t kind, core::FieldPoint at, float angle) const
{
    return serverlink::encodeText(
        serverlink::positionReportLine(playerNumber_, kind, at.x, at.y, angle, decimalSeparator_));
}

} // namespace client_logic
