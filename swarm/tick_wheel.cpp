// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/tick_wheel.h"

#include <algorithm>

namespace swarm {

// Lays out two slots per client as phases within one period and sorts them by phase; the stable
// sort keeps equal phases in the order pushed.
TickWheel::TickWheel(std::uint32_t clients, Clock::time_point firstRound)
    : round_(firstRound)
{
    const Clock::duration period = kTickPeriod;
    slots_.reserve(std::size_t{clients} * 2);
    for (std::uint32_t client = 0; client < clients; ++client) {
        // With 4 clients, client 3 drives at 750 ms and flies at (750 + 500) % 1000 = 250 ms.
        const Clock::duration drive = period * client / clients;
        slots_.push_back({drive, client, Timer::Drive});
        slots_.push_back({(drive + period / 2) % period, client, Timer::Flight});
    }
    std::stable_sort(slots_.begin(), slots_.end(),
                     [](const Slot &a, const Slot &b) { return a.phase < b.phase; });
}

TickWheel::Clock::time_point TickWheel::nextDue() const
{
    return round_ + slots_[next_].phase;
}

TickWheel::Tick TickWheel::take()
{
    const Slot &slot = slots_[next_];
    const Tick tick{slot.client, slot.timer, round_ + slot.phase};
    // Past the last slot, the wheel wraps and the next round starts one period later.
    if (++next_ == slots_.size()) {
        next_ = 0;
        round_ += kTickPeriod;
    }
    return tick;
}

} // namespace swarm
