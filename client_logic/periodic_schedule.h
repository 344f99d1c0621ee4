// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <chrono>
#include <optional>

namespace client_logic {

// The rules of the client's periodic timers, on a clock that the caller reads: enabling a disabled
// timer starts a new period, so that its first tick comes one period later; enabling an enabled
// one keeps its schedule; disabling drops every further tick at once, also one that has fallen
// due. A tick taken late is not made up: the next one keeps the schedule when it still can, and
// else comes a whole period after the late one.
class PeriodicSchedule {
public:
    using Clock = std::chrono::steady_clock;

    explicit PeriodicSchedule(Clock::duration period);

    bool isEnabled() const { return nextDue_.has_value(); }
    void setEnabled(bool enabled, Clock::time_point now);
    // When the next tick falls due; empty while disabled.
    std::optional<Clock::time_point> nextDue() const { return nextDue_; }
    // Whether a tick has fallen due by `now`; if so, it is taken.
    bool takeDue(Clock::time_point now);

private:
    Clock::duration period_;
    std::optional<Clock::time_point> nextDue_;
};

// The period of both of the client's timers, the drive timer and the flight timer.
inline constexpr std::chrono::milliseconds kTickPeriod{1000};

} // namespace client_logic
