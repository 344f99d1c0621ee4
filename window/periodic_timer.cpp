// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/periodic_timer.h"

namespace window {

PeriodicTimer::PeriodicTimer(std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
{
    // The default coarse timer may stretch a period by up to 5%; the server sees the schedule.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &PeriodicTimer::tick);
}

void PeriodicTimer::setEnabled(bool enabled)
{
    if (!enabled)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

} // namespace window
