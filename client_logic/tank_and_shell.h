// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "client_logic/outer_size.h"
#include "core/field_geometry.h"
#include "core/motion.h"

#include <string>
#include <utility>

namespace client_logic {

// The client's tank picture and shell marker without a window, the heading u, and what the
// client's handlers do to them: the same motion steps, the same rotation threshold, the same bound
// tests and the same report bytes, so that a server sees exactly what a client would send.
class TankAndShell {
public:
    // A tank at `tank`, turned to `heading` before the first tick; flights end past `bounds`.
    explicit TankAndShell(std::u16string playerNumber, core::FieldPoint tank = core::kTankStart,
                          double heading = 0, OuterSize bounds = kOuterSize);

    const std::u16string &playerNumber() const { return playerNumber_; }
    void setPlayerNumber(std::u16string playerNumber) { playerNumber_ = std::move(playerNumber); }
    // The decimal symbol of the client's regional settings; '.' until set.
    void setDecimalSeparator(char16_t separator) { decimalSeparator_ = separator; }
    // What the dial's change handler does: u becomes `heading`, and the tank picture turns to its
    // float unless that lies within 0.0001 degrees of the picture's angle.
    void turnTo(double heading);

    // One drive tick: a tank step along u, and the bytes of its report without the line end.
    std::string drive();
    // "gun": the shell onto the tank picture's position, with the picture's angle.
    void fire();
    // One flight tick: a shell step along its own angle, and its report; past a bound the flight
    // ends, and that tick still reports.
    std::string flightTick();
    bool isShellFlying() const { return shellFlying_; }

    double heading() const { return heading_; }
    core::FieldPoint tank() const { return tank_; }
    float tankAngle() const { return tankAngle_; }
    core::FieldPoint shell() const { return shell_; }
    float shellAngle() const { return shellAngle_; }

private:
    std::string report(char16_t kind, core::FieldPoint at, float angle) const;

    std::u16string playerNumber_;
    char16_t decimalSeparator_ = u'.';
    core::FieldPoint tank_;
    double heading_;
    float tankAngle_;
    OuterSize bounds_;
    core::FieldPoint shell_{};
    float shellAngle_ = 0;
    bool shellFlying_ = false;
};

} // namespace client_logic
