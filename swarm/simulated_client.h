// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/field_geometry.h"
#include "core/motion.h"

#include <string>
#include <utility>

namespace swarm {

// The bounds of the client's flight tick: a shell that has passed one has ended its flight. The
// client takes its window's outer size, frame included.
struct FlightBounds {
    int width;
    int height;
};

// The field of a client's window at its default size.
inline constexpr FlightBounds kFieldBounds{core::kFieldWidth, core::kFieldHeight};

// The client's tank and shell without its window: the same motion steps, the same bound tests
// and the same report bytes, so that a server sees exactly what a client would send.
class SimulatedClient {
public:
    explicit SimulatedClient(std::u16string playerNumber, core::FieldPoint tank = core::kTankStart,
                             double heading = 0, FlightBounds bounds = kFieldBounds);

    void setPlayerNumber(std::u16string playerNumber) { playerNumber_ = std::move(playerNumber); }
    // The decimal symbol of the client's regional settings; '.' until set.
    void setDecimalSeparator(char16_t separator) { decimalSeparator_ = separator; }
    // The dial: the heading u, and the tank picture turned to its float. The caller turns by
    // more than the client's 0.0001 degree threshold, below which the picture keeps its angle.
    void turnTo(double heading);

    // One drive tick: a tank step along the heading, and the bytes of its report without the
    // line end.
    std::string drive();
    // "gun": the shell onto the tank's position, with the tank picture's angle.
    void fire();
    // One flight tick: a shell step along its own angle, and its report; past a bound the flight
    // ends, and that tick still reports.
    std::string flightTick();
    bool isShellFlying() const { return shellFlying_; }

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
    FlightBounds bounds_;
    core::FieldPoint shell_{};
    float shellAngle_ = 0;
    bool shellFlying_ = false;
};

} // namespace swarm
