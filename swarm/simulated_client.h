// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/motion.h"

#include <string>

namespace swarm {

// One position report: the kind digit ('0' tank, '1' shell), the object's stored position and
// its angle, all as the client holds them.
struct Report {
    char16_t kind;
    core::FieldPoint at;
    float angle;
};

// The client's tank and shell without its window: the same motion steps, the same bound tests
// and the same report bytes, so that a server sees exactly what a client would send.
class SimulatedClient {
public:
    // The tank where the client's window starts it, heading up; no shell in flight.
    explicit SimulatedClient(std::u16string playerNumber);

    // The dial: the heading u, and the tank picture turned to its float. The caller turns by
    // more than the client's 0.0001 degree threshold, below which the picture keeps its angle.
    void turnTo(double heading);
    // One drive tick: a tank step along the heading.
    Report drive();
    // "gun": the shell onto the tank's position, with the tank picture's angle.
    void fire();
    // One flight tick: a shell step along its own angle; past an edge of the field the flight
    // ends, and that tick still reports.
    Report flightTick();
    bool isShellFlying() const { return shellFlying_; }

    // The bytes that the client's line write sends for the report, CR LF included. Replaces the
    // content of `bytes`, reusing its capacity.
    void encode(const Report &report, std::string &bytes) const;

private:
    std::u16string playerNumber_;
    core::FieldPoint tank_;
    double heading_ = 0;
    float tankAngle_ = 0;
    core::FieldPoint shell_{};
    float shellAngle_ = 0;
    bool shellFlying_ = false;
};

} // namespace swarm
