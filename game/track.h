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
#include <cstdint>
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
// one shell step from where the tank stood when "gun" was pressed. Where lines were lost, a report
// lies as many steps on as the time since the last one allows. Every angle is a heading, from 0 to
// 360: a float just below 360 may round to 360 itself.
class Track {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Of a connection opened at `openedAt` that has reported nothing yet.
    explicit Track(TimePoint openedAt);

    // The track after `reading`, or nullopt when a client on this track cannot have sent it.
    std::optional<Track> after(const Reading &reading, TimePoint now) const;
    // The track of the same player on a new connection: its number, and where the field last saw
    // its tank, from which its shells score until the new connection reports the tank. Nothing
    // else carries over: the client may have moved meanwhile.
    Track onNewConnection(TimePoint openedAt) const;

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

    struct Places {
        // The latest last.
        std::array<Place, kPlacesKept> kept{};
        std::size_t count = 0;

        void remember(const Place &place);
        // The fewest shell steps, up to `most`, from one of the places to a flight's report.
        std::optional<std::int64_t> shellStepsTo(const Pose &report, std::int64_t most) const;
    };

    // Whether a flight that begins with `firstReport` began where the field saw the tank.
    bool mayScore(const Pose &firstReport, std::int64_t most) const;

    std::optional<std::string> number_;
    std::optional<Pose> tank_;
    // This connection has reported its tank.
    bool tankReported_ = false;
    // The tank's last places on this connection; none while nothing tells where it is.
    Places places_;
    // Where the field last saw the tank on an earlier connection of the player.
    Places seenBefore_;
    std::optional<Flight> flight_;
    bool lastReportedTheShell_ = false;
    ReportBudget tankReports_;
    ReportBudget shellReports_;
};

} // namespace game
