// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/track.h"

#include "core/field_geometry.h"

#include <algorithm>

namespace game {

std::optional<Track> Track::after(const Reading &reading, TimePoint now) const
{
    Track next = *this;
    next.number_ = std::string(reading.player.substr(0, kLongestNumberKept));
    next.lastReportedTheShell_ = !reading.tank;
    const Pose &report = reading.pose;

    if (reading.tank) {
        // The first tank report of a connection may come from anywhere: the client may have
        // driven on an earlier connection, and its shell may have started there too.
        if (!next.tankReports_.spend(now) ||
            (tankReported_ && !isStepTo(places_[placeCount_ - 1], report, core::kTankStep)))
            return std::nullopt;
        if (!tankReported_) {
            next.placeCount_ = 0;
            next.remember(placeBefore(report, core::kTankStep));
        }
        next.remember(placeOf(report));
        next.tank_ = report;
        next.tankReported_ = true;
        return next;
    }

    if (!next.shellReports_.spend(now))
        return std::nullopt;
    if (flight_ && flight_->isContinuedBy(report)) {
        next.flight_->continueWith(report, now);
        return next;
    }
    if (!isFiredFromTheTank(report))
        return std::nullopt;
    // "gun" again from a tank that has not moved, at the same angle: the shell is where it was
    // and has swept nothing, so one line sent again and again hits once at most.
    if (flight_ && flight_->isRepeatedBy(report)) {
        next.flight_->continueWith(report, now);
        return next;
    }
    next.flight_.emplace(report, now);
    if (!tankReported_) {
        next.tank_ = Pose{firingPoint(report), report.angle};
        next.placeCount_ = 0;
        next.remember(placeBefore(report, core::kShellStep));
    }
    return next;
}

bool Track::startsAtTheStart(const Reading &reading)
{
    const Place start{{core::kTankStart.x, core::kTankStart.y}, {0, 0}};
    return isStepTo(start, reading.pose, reading.tank ? core::kTankStep : core::kShellStep);
}

bool Track::isFiredFromTheTank(const Pose &firstReport) const
{
    return placeCount_ == 0 ||
           std::any_of(places_.begin(), places_.begin() + placeCount_, [&](const Place &place) {
               return isStepTo(place, firstReport, core::kShellStep);
           });
}

void Track::remember(const Place &place)
{
    if (placeCount_ == kPlacesKept) {
        std::shift_left(places_.begin(), places_.end(), 1);
        --placeCount_;
    }
    places_[placeCount_++] = place;
}

} // namespace game
