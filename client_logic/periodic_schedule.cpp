// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "client_logic/periodic_schedule.h"

namespace client_logic {

PeriodicSchedule::PeriodicSchedule(Clock::duration period)
    : period_(period)
{
}

void PeriodicSchedule::setEnabled(bool enabled, Clock::time_point now)
{
    if (!enabled)
        nextDue_.reset();
    else if (!nextDue_)
        nextDue_ = now + period_;
}

bool PeriodicSchedule::takeDue(Clock::time_point now)
{
    if (!nextDue_ || now < *nextDue_)
        return false;
    *nextDue_ += period_;
    // Take a 1000 ms period due at 1000. If it is taken at 1500, the next stays at 2000. If it is
    // taken at 2500, 2000 has passed, so the next becomes 3500.
    if (*nextDue_ <= now)
        nextDue_ = now + period_;
    return true;
}

} // namespace client_logic
