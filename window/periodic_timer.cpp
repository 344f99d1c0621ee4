// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/periodic_timer.h"

namespace window {

using Clock = client_logic::PeriodicSchedule::Clock;

PeriodicTimer::PeriodicTimer(std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , schedule_(interval)
{
    // The default coarse timer may stretch a period by up to 5%; the server sees the schedule.
    wake_.setTimerType(Qt::PreciseTimer);
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, &PeriodicTimer::serveDue);
}

void PeriodicTimer::setEnabled(bool enabled)
{
    schedule_.setEnabled(enabled, Clock::now());
    arm();
}

void PeriodicTimer::arm()
{
    const std::optional<Clock::time_point> due = schedule_.nextDue();
    if (!due) {
        wake_.stop();
        return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
    wake_.start(std::max(left, std::chrono::milliseconds(0)));
}

// Armed again only once the tick's handler has returned: a tick whose error report holds the
// event loop is not followed by another meanwhile, and the next one is not made up for it.
void PeriodicTimer::serveDue()
{
    if (schedule_.takeDue(Clock::now()))
        emit tick();
    arm();
}

} // namespace window
