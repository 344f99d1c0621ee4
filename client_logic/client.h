// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "client_logic/dial_drag.h"
#include "client_logic/periodic_schedule.h"
#include "client_logic/tank_and_shell.h"

#include <optional>
#include <string>

namespace client_logic {

// The whole client without its window, on a clock that the caller reads: what a player does at
// the dial and the buttons, and the drive and flight ticks that fall due, each with its report,
// as the client's window does them. It is connected from the start: "start", "stop" and "gun"
// are enabled, and every report is taken.
class Client {
public:
    using Clock = PeriodicSchedule::Clock;

    Client(std::u16string playerNumber, char16_t decimalSeparator, OuterSize bounds = kOuterSize);

    // A pointer move on the dial while it is pressed, at offset (dx, dy) from the dial's centre in
    // pixels, y downwards. A press and a release change nothing that a report shows: the dial is
    // taken as held throughout.
    void turn(double dx, double dy);
    void pressStart(Clock::time_point now);
    void pressStop();
    void pressGun(Clock::time_point now);

    // The ticks that have fallen due by `now`, in the order they fell due: each moves the tank or
    // the shell and gives its report's bytes, without the line end, to `report`.
    template <typename Report> void runDue(Clock::time_point now, Report &&report);
    // When the next tick falls due; empty while both timers are stopped.
    std::optional<Clock::time_point> nextDue() const;

    bool isDriving() const { return drive_.isEnabled(); }
    bool isFlying() const { return flight_.isEnabled(); }
    float dialValue() const { return dial_.value(); }
    const TankAndShell &tankAndShell() const { return objects_; }

private:
    // The timer whose tick falls due first by `now`, if any: the drive timer's on a tie.
    PeriodicSchedule *dueFirst(Clock::time_point now);
    std::string tick(PeriodicSchedule &timer, Clock::time_point now);

    TankAndShell objects_;
    DialDrag dial_;
    PeriodicSchedule drive_{kTickPeriod};
    PeriodicSchedule flight_{kTickPeriod};
};

template <typename Report> void Client::runDue(Clock::time_point now, Report &&report)
{
    while (PeriodicSchedule *timer = dueFirst(now))
        report(tick(*timer, now));
}

} // namespace client_logic
