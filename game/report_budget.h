// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace game {

// How many reports of one kind a client can send, and how many steps they can hold: one a second,
// from a timer that never runs fast and does not make up the ticks that it missed. Lines that a
// stall held back (the client's event loop, the network's or the server's) come late and close
// together, so a few may come at once from any client, and from one whose last report is some
// time ago, the reports of that time too; over any longer while, one a second. A report may lie
// several steps from the one before it when the lines between were lost, but no more steps than
// whole seconds have passed since that one's tick.
class ReportBudget {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Reports at once from a client that has reported on time.
    static constexpr int kBurst = 3;
    // The seconds of reports that lines held back may bring at once on top of the burst.
    static constexpr int kHeldBackSeconds = 20;
    // One report a second, with a margin for two machines' clocks.
    static constexpr std::chrono::milliseconds kInterval{999};

    // For a connection opened at `openedAt`, whose lines may have been held back since.
    explicit ReportBudget(TimePoint openedAt);

    // The most steps that the client can have made since its last report that was spent, by
    // `now`: one until then.
    std::int64_t mostStepsBy(TimePoint now) const;
    // Whether a report at `now` that holds `steps` steps fits the budget; if so, it is spent. The
    // caller has found the steps no more than the time allows (mostStepsBy()).
    bool spend(TimePoint now, std::int64_t steps = 1);
    bool hasSpent() const { return lastTickAt_.has_value(); }

private:
    // When the budget is whole again.
    TimePoint wholeAt_;
    // No later than the client's tick of the last report spent.
    std::optional<TimePoint> lastTickAt_;
};

} // namespace game
