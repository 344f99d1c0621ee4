// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "swarm/simulated_client.h"

#include <array>
#include <cstdint>
#include <string>

namespace swarm {

// Plays one client as a player at its window might: the dial set before "start" and turned again
// now and then between two drive ticks, and a shell always in flight, fired again as soon as a
// flight ends and now and then while one flies. The same seed and client number give the same
// game, so that a test can play again what a connection sent.
class SwarmPlayer {
public:
    // Sets the dial and fires the first shell, before the first tick.
    SwarmPlayer(std::u16string playerNumber, char16_t decimalSeparator, std::uint64_t seed,
                std::uint32_t clientNumber);

    // The bytes of the tick's report, without the line end.
    std::string driveTick();
    std::string flightTick();

    // The tank and the shell as the last tick left them.
    const SimulatedClient &client() const { return client_; }

private:
    enum Timer { kDriveTimer, kFlightTimer };

    // The next of the timer's choices. Each timer has its own, so that they stay the same
    // whatever order the ticks of the two timers come in.
    std::uint64_t choose(Timer timer);
    void turnTheDial();
    // "gun" pressed right after the flight tick that chose it: nothing moves until the next tick
    // of either timer, so it is done then, and until then client() shows what the tick reported.
    void pressTheGunIfDue();

    SimulatedClient client_;
    std::uint64_t seed_;
    std::uint32_t clientNumber_;
    std::array<std::uint64_t, 2> choicesMade_{};
    // The dial value in half degrees, in (-360, 360]: turns are never smaller than half a degree.
    int dialHalfDegrees_ = 0;
    bool gunDue_ = false;
};

} // namespace swarm
