// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/client_step.h"
#include "game/flight.h"
#include "game/pose.h"
#include "game/report_budget.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The player number kept and shown; a longer one is cut to this many bytes.
inline constexpr std::size_t kLongestNumberKept = 64;

// One way to read a report line: who sent it, whether of the tank or of the shell, and where.
struct Reading {
    std::string_view player;
    bool tank;
    Pose pose;
};

// One way of reading what a connection has reported so far, as a real client's reports: its
// player number, where its tank stood, how its shell flies, and how many reports it has sent of
// late. A client's tank reports are each one tank step from the one before; a flight's reports
// are each one shell step from the one before, along the same angle; a flight's first report is
// one shell step from where the tank stood when "gun" was pressed.
class Track {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The track after `reading`, or nullopt when a client on this track cannot have sent it.
    std::optional<Track> after(const Reading &reading, TimePoint now) const;

    // Empty until the first report.
    const std::optional<std::string> &number() const { return number_; }
    // Where the last tank report put the tank; until the first, where the latest flight was fired
    // from.
    const std::optional<Pose> &tank() const { return tank_; }
    const std::optional<Flight> &flight() const { return flight_; }
    std::optional<Flight> &flight() { return flight_; }
    bool lastReportedTheShell() const { return lastReportedTheShell_; }

    // What a client sends first after "start" or "gun" with its tank where every client's starts.
    static bool startsAtTheStart(const Reading &reading);

private:
    // A tank may move while a shell waits for its first tick, and one tick may come late: a
    // flight may start from any of the tank's last three places.
    static constexpr std::size_t kPlacesKept = 3;

    bool isFiredFromTheTank(const Pose &firstReport) const;
    void remember(const Place &place);

    std::optional<std::string> number_;
    std::optional<Pose> tank_;
    bool tankReported_ = false;
    // The tank's last places, the latest last; none while nothing tells where it is.
    std::array<Place, kPlacesKept> places_{};
    std::size_t placeCount_ = 0;
    std::optional<Flight> flight_;
    bool lastReportedTheShell_ = false;
    ReportBudget tankReports_;
    ReportBudget shellReports_;
};

} // namespace game
