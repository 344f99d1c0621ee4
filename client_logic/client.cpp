// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "client_logic/client.h"

#include "core/heading.h"

#include <algorithm>

namespace client_logic {

// The tank starts at kTankStart with heading 0, which is screen-up, so drive ticks move it upwards
// until the dial turns.
Client::Client(std::u16string playerNumber, char16_t decimalSeparator, OuterSize bounds)
    : objects_(std::move(playerNumber), core::kTankStart, 0, bounds)
{
    objects_.setDecimalSeparator(decimalSeparator);
    // The dial is pressed once here and never released, so every turn() can move it.
    dial_.press();
}

void Client::turn(double dx, double dy)
{
    // A dial value counts counter-clockwise and a heading clockwise, so dial 90 gives heading 270.
    if (dial_.move(dx, dy))
        objects_.turnTo(core::headingFromDialValue(dial_.value()));
}

void Client::pressStart(Clock::time_point now)
{
    // Pressing start while already driving keeps the running schedule, so the next tick is not
    // pushed back.
    drive_.setEnabled(true, now);
}

void Client::pressStop()
{
    drive_.setEnabled(false, {});
}

void Client::pressGun(Clock::time_point now)
{
    // Each press puts the shell back on the tank picture, even in mid-flight, while a running
    // flight timer keeps its schedule.
    objects_.fire();
    flight_.setEnabled(true, now);
}

std::optional<Client::Clock::time_point> Client::nextDue() const
{
    const std::optional<Clock::time_point> drive = drive_.nextDue();
    const std::optional<Clock::time_point> flight = flight_.nextDue();
    if (drive && flight)
        return std::min(*drive, *flight);
    // With only one timer running, its time is returned; with neither, the empty flight value is
    // returned.
    return drive ? drive : flight;
}

PeriodicSchedule *Client::dueFirst(Clock::time_point now)
{
    const std::optional<Clock::time_point> drive = drive_.nextDue();
    const std::optional<Clock::time_point> flight = flight_.nextDue();
    const bool driveDue = drive && *drive <= now;
    const bool flightDue = flight && *flight <= now;
    // On a tie the drive tick goes first, so its report comes before the shell's.
    if (driveDue && (!flightDue || *drive <= *flight))
        return &drive_;
    return flightDue ? &flight_ : nullptr;
}

std::string Client::tick(PeriodicSchedule &timer, Clock::time_point now)
{
    // takeDue leaves the timer's next due time after `now`, so dueFirst stops picking this timer
    // and runDue's loop ends.
    timer.takeDue(now);
    if (&timer == &drive_)
        return objects_.drive();
    std::string report = objects_.flightTick();
    // The tick that carries the shell past an edge still reports, and only then does the flight
    // timer stop.
    if (!objects_.isShellFlying())
        flight_.setEnabled(false, now);
    return report;
}

} // namespace client_logic
