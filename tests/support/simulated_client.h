// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/motion.h"

#include <string>
#include <utility>

namespace testsupport {

// The client's tank and shell without its window: the same motion steps and the same report
// bytes (without the line end), so that a test feeds a server exactly what a client would send.
class SimulatedClient {
public:
    SimulatedClient(std::u16string playerNumber, core::FieldPoint tank, double heading = 0);

    void setPlayerNumber(std::u16string playerNumber) { playerNumber_ = std::move(playerNumber); }
    // The dial: the heading, and the tank picture turned to it.
    void turnTo(double heading);

    // One drive tick: the tank's step and its report.
    std::string drive();
    // "gun": the shell onto the tank, with the tank's angle.
    void fire();
    // One flight tick: the shell's step and its report; past a window edge the flight ends.
    std::string flightTick();
    bool isShellFlying() const { return shellFlying_; }

    core::FieldPoint tank() const { return tank_; }
    core::FieldPoint shell() const { return shell_; }

private:
    std::string report(char16_t kind, core::FieldPoint at, float angle) const;

    std::u16string playerNumber_;
    core::FieldPoint tank_;
    double heading_;
    float tankAngle_;
    core::FieldPoint shell_{};
    float shellAngle_ = 0;
    bool shellFlying_ = false;
};

} // namespace testsupport
