// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/track.h"

#include "core/field_geometry.h"

#include <algorithm>

namespace game {

namespace {

bool isHeading(double angle)
{
    return angle >= 0 && angle <= 360;
}

} // namespace

Track::Track(TimePoint openedAt)
    : tankReports_(openedAt)
    , shellReports_(openedAt)
{
}

std::optional<Track> Track::after(const Reading &reading, TimePoint now) const
{
    const Pose &report = reading.pose;
    if (!isHeading(report.angle))
        return std::nullopt;
    Track next = *this;
    next.number_ = std::string(reading.player.substr(0, kLongestNumberKept));
    next.lastReportedTheShell_ = !reading.tank;

    if (reading.tank) {
        // The first tank report of a connection may come from anywhere: the client may have
        // driven on an earlier connection, and its shell may have started there too.
        const std::int64_t steps =
            tankReported_ ? fewestSteps(places_.kept[places_.count - 1], report, core::kTankStep)
                          : 1;
        if (steps > tankReports_.mostStepsBy(now) || !next.tankReports_.spend(now, steps))
            return std::nullopt;
        if (!tankReported_) {
            next.places_ = {};
            next.places_.remember(placeBefore(report, core::kTankStep));
        }
        next.places_.remember(placeOf(report));
        next.tank_ = report;
        next.tankReported_ = true;
        return next;
    }

    // Until the connection's first shell report, the shell may have flown since the tank's last.
    const std::int64_t most =
        (shellReports_.hasSpent() ? shellReports_ : tankReports_).mostStepsBy(now);
    if (flight_) {
        if (const std::optional<std::int64_t> steps = flight_->stepsTo(report);
            steps && *steps <= most) {
            if (!next.shellReports_.spend(now, *steps))
                return std::nullopt;
            next.flight_->continueWith(report, now);
            return next;
        }
    }
    const std::optional<std::int64_t> steps =
        places_.count == 0 ? 1 : places_.shellStepsTo(report, most);
    if (!steps || !next.shellReports_.spend(now, *steps))
        return std::nullopt;
    // "gun" again from a tank that has not moved, at the same angle: the shell is where it was
    // and has swept nothing, so one line sent again and again hits once at most.
    if (flight_ && flight_->isRepeatedBy(report)) {
        next.flight_->continueWith(report, now);
        return next;
    }
    next.flight_.emplace(report, now, *steps, mayScore(report, most));
    if (!tankReported_) {
        next.tank_ = Pose{firingPoint(report, *steps), report.angle};
        next.places_ = {};
        next.places_.remember(placeBefore(report, double(*steps) * core::kShellStep));
    }
    return next;
}

Track Track::onNewConnection(TimePoint openedAt) const
{
    Track carried(openedAt);
    carried.number_ = number_;
    carried.tank_ = tank_;
    carried.seenBefore_ = tankReported_ ? places_ : seenBefore_;
    return carried;
}

bool Track::startsAtTheStart(const Reading &reading)
{
    const Place start{{core::kTankStart.x, core::kTankStart.y}, {0, 0}};
    return isStepTo(start, reading.pose, reading.tank ? core::kTankStep : core::kShellStep);
}

// Before the player's tank has reported, every client's tank stands at the start: a client's very
// first shot. A flight that a connection began anywhere else, before its tank was seen, is drawn
// but scores nothing.
bool Track::mayScore(const Pose &firstReport, std::int64_t most) const
{
    if (tankReported_)
        return places_.shellStepsTo(firstReport, most).has_value();
    if (seenBefore_.count > 0)
        return seenBefore_.shellStepsTo(firstReport, most).has_value();
    Places start;
    start.remember({{core::kTankStart.x, core::kTankStart.y}, {0, 0}});
    return start.shellStepsTo(firstReport, most).has_value();
}

void Track::Places::remember(const Place &place)
{
    if (count == kPlacesKept) {
        std::shift_left(kept.begin(), kept.end(), 1);
        --count;
    }
    kept[count++] = place;
}

std::optional<std::int64_t> Track::Places::shellStepsTo(const Pose &report, std::int64_t most) const
{
    std::optional<std::int64_t> fewest;
    for (std::size_t place = 0; place < count; ++place) {
        const std::optional<std::int64_t> steps =
            straightSteps(kept[place], report, core::kShellStep);
        if (steps && *steps <= most && (!fewest || *steps < *fewest))
            fewest = steps;
    }
    return fewest;
}

} // namespace game
