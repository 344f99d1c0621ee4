// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/connection_id.h"
#include "game/hit_event.h"
#include "game/palette.h"
#include "game/player.h"
#include "game/pose.h"
#include "game/round_clock.h"
#include "game/round_result.h"
#include "game/scoreboard.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// A player who left and came back on a new connection from the same address with the same
// number, within the grace time: the player's place, colour, points and hits taken are theirs
// again.
struct Rejoin {
    std::string playerNumber;
    // The connection that the player left.
    std::string formerPeer;
    std::uint64_t points;
    std::uint64_t hitsTaken;
};

struct LineOutcome {
    // The caller notes a line that is not a report as such; it changed nothing on the field.
    bool isReport;
    // Whether a real client can have sent the report; one that no client can send changed nothing
    // on the field either.
    bool plausible;
    // The hit that this line's shell scored, if any.
    std::optional<HitEvent> hit;
    // When this line, the connection's first report, brought a player back.
    std::optional<Rejoin> rejoined;
};

struct TankView {
    ConnectionId id;
    std::string playerNumber;
    int colour;
    Pose pose;
    // Drawn grey when not.
    bool connected;
    // Off the field, the view marks it at nearestFieldPoint of its box's centre.
    bool onField;
    bool recentlyHit;
    // In its first seconds on the field a tank cannot be hit; drawn with a faint ring.
    bool spawnProtected;
};

struct ShellView {
    ConnectionId id;
    int colour;
    Pose pose;
};

// Every connection's player, tank, shell and score, as tank-field keeps them: the server reports
// what happens on the connections, the view draws what the queries return. All times come from
// the caller, in order; nothing here reads a clock or blocks.
class GameState {
public:
    using Clock = std::chrono::steady_clock;

    // `roundLength` makes every round end on its own after that long, counted from the first
    // report while no round runs; it is positive. A connection whose first report comes from the
    // address and with the player number of a player who left at most `rejoinGrace` before takes
    // that player's place back; zero turns that off.
    explicit GameState(std::optional<std::chrono::seconds> roundLength,
                       std::chrono::seconds rejoinGrace = std::chrono::seconds(0));

    void connectionOpened(ConnectionId id, std::string peer, Clock::time_point now);
    // A line without its line end; `cut` when it was longer than the server keeps, and `text`
    // only its start. Only for an open connection: a line for any other changes nothing.
    LineOutcome lineReceived(ConnectionId id, std::string_view text, bool cut,
                             Clock::time_point now);
    void connectionClosed(ConnectionId id, Clock::time_point now);

    // The round's result, every score to zero, and the players who have left are forgotten.
    void newRound(Clock::time_point now);
    // Starts the next timed round when the current one is over, and forgets what no longer
    // shows. Every call above does this first; call it also when nextTimedChange falls due. A
    // round in which nobody reported passes without a result, so that however far `now` lies
    // ahead (the clock may jump), one round ends at most, with the result of its reports; the
    // next round runs from the last of the ends passed.
    void advanceTo(Clock::time_point now);

    std::vector<TankView> tanks(Clock::time_point now) const;
    std::vector<ShellView> shells(Clock::time_point now) const;
    // The hits to show, oldest first.
    std::vector<HitEvent> recentHits(Clock::time_point now) const;
    // In the scoreboard's order (sortForScoreboard).
    std::vector<ScoreLine> scoreboard(Clock::time_point now) const;
    // Whether any score is not zero: what "New round" would wipe.
    bool hasScores() const;
    // The result of the round that ended last, empty before the first end; the views show it
    // while isShownAt(now).
    const std::optional<RoundResult> &lastRoundResult() const { return lastRoundResult_; }
    std::size_t connectedCount() const;
    // When the timed round ends; empty while the countdown waits, and without timed rounds.
    std::optional<Clock::time_point> roundEndsAt() const { return round_.endsAt(); }
    // Empty without timed rounds; the whole length while the countdown waits for a player.
    std::optional<Clock::duration> roundTimeLeft(Clock::time_point now) const;
    // 1 in the first round, one more at each reset of the scores.
    std::uint64_t roundNumber() const { return roundNumber_; }

    // The next moment at which the field or the round changes without any event: a shell or a hit
    // stops showing, a tank's spawn protection or a round's result ends, a leaver's tank goes, the
    // round ends (not after `now` when advanceTo is due at once). The seconds since the last line,
    // which change all the time, are not counted.
    std::optional<Clock::time_point> nextTimedChange(Clock::time_point now) const;

private:
    Player *find(ConnectionId id);
    void forget(Players::iterator player);
    // The player that `comer`, a connection yet to report, brings back with this line, which is
    // taken on that player's track; nullptr when it brings none back.
    Player *rejoinedBy(Player &comer, std::span<const Reading> readings, Clock::time_point now,
                       std::optional<Rejoin> &rejoin);
    // The round's result, then every score to zero.
    void endRound(Clock::time_point endedAt);
    void spreadColours();
    // The hit that the shooter's last shell report scored, if any.
    std::optional<HitEvent> hitBy(Player &shooter, Clock::time_point now);
    void forgetLeaversBeyondTheBound();
    bool isAnyoneOnTheField() const;

    std::chrono::seconds rejoinGrace_;
    Players players_;
    std::unordered_map<ConnectionId, std::uint64_t> joinNumbers_;
    std::uint64_t nextJoinNumber_ = 0;
    Palette palette_;
    RoundClock round_;
    std::uint64_t roundNumber_ = 1;
    std::deque<HitEvent> recentHits_;
    std::uint64_t nextHitSequence_ = 0;
    std::optional<RoundResult> lastRoundResult_;
    // The last report that a real client can have sent, of any player.
    std::optional<Clock::time_point> lastReportAt_;
    // Closed connections in the order they closed, so that those that never played can be
    // forgotten once they no longer show.
    std::deque<std::pair<Clock::time_point, ConnectionId>> departures_;
};

} // namespace game
