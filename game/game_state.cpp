// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/game_state.h"

#include "game/field_edge.h"
#include "game/shapes.h"
#include "game/tank_hit.h"
#include "link/report_line/report_reader.h"

#include <algorithm>
#include <array>
#include <span>

namespace game {

namespace {

using namespace std::chrono_literals;

// Inclusive in isShellShown, unlike the leaver and hit bounds, which are exclusive.
constexpr auto kShellShownFor = 1500ms;
constexpr auto kLeaverShownFor = 5s;
constexpr auto kHitShownFor = 1s;
// Bounds on what a flood of players or hits can make the field keep.
constexpr std::size_t kLeaversKept = 64;
// Enforced in hitBy, which drops the oldest hit once the deque passes this size.
constexpr std::size_t kRecentHitsKept = 64;
// A shell stops showing once its last report is more than kShellShownFor old.
constexpr auto kJustAfter = std::chrono::steady_clock::duration(1);

bool isShown(const Player &player, GameState::Clock::time_point now)
{
    // Relies on closedAt being set whenever the player is not connected, as connectionClosed does.
    return player.isConnected() || now - *player.closedAt < kLeaverShownFor;
}

bool isShellShown(const Flight &flight, GameState::Clock::time_point now)
{
    // Hidden once it has hit, once its last report is too old, or while its box's centre is off
    // the field.
    return !flight.hasHit() && now - flight.lastReportAt() <= kShellShownFor &&
           isOnField(centreOf(shellBox(flight.shell().topLeft, flight.shell().angle)));
}

// A player never hit has no lastHitTakenAt and is never marked.
bool wasHitRecently(const Player &player, GameState::Clock::time_point now)
{
    return player.lastHitTakenAt && now - *player.lastHitTakenAt < kHitShownFor;
}

// "a.b.c.d" of "a.b.c.d:port".
std::string_view addressOf(std::string_view peer)
{
    // rfind takes the last colon as the port's; a peer without one gives npos, and substr then
    // keeps the whole string.
    return peer.substr(0, peer.rfind(':'));
}

} // namespace

GameState::GameState(std::optional<std::chrono::seconds> roundLength,
                     std::chrono::seconds rejoinGrace)
    : rejoinGrace_(rejoinGrace)
    , round_(roundLength)
{
}

void GameState::connectionOpened(ConnectionId id, std::string peer, Clock::time_point now)
{
    // Each entry point first applies every round end and expiry up to now, so the change lands on
    // the current state.
    advanceTo(now);
    // An id that is already known loses its old entry first, so each id maps to one player.
    if (const auto known = joinNumbers_.find(id); known != joinNumbers_.end())
        forget(players_.find(known->second));
    // Join numbers only grow, so players_ runs in join order, which spreadColours and the rejoin
    // ties rely on.
    const std::uint64_t joinNumber = nextJoinNumber_++;
    Player player{.id = id,
                  .peer = std::move(peer),
                  .openedAt = now,
                  .colour = palette_.take(),
                  .tracks = Tracks(now)};
    players_.emplace(joinNumber, std::move(player));
    joinNumbers_.emplace(id, joinNumber);
}

LineOutcome GameState::lineReceived(ConnectionId id, std::string_view text, bool cut,
                                    Clock::time_point now)
{
    advanceTo(now);
    Player *player = find(id);
    // Lines from unknown or closed connections are dropped without being counted.
    if (!player || !player->isConnected())
        return {false, false, std::nullopt, std::nullopt};
    // Counted before parsing, so the counter includes lines that are not reports.
    ++player->linesReceived;
    player->lastLineAt = now;

    // A cut line lacks its end, so whatever it reads as is not what was sent.
    std::optional<serverlink::Splits> splits;
    if (!cut)
        splits = serverlink::readAllSplits(text);
    if (!splits) {
        ++player->linesNotReports;
        return {false, false, std::nullopt, std::nullopt};
    }
    std::array<Reading, serverlink::kMostSplits> readings;
    std::size_t count = 0;
    // Each split becomes a reading: its player, whether it is a tank, and a pose of the split's x
    // with the line's shared y and angle.
    for (const serverlink::Split &split : splits->all())
        readings[count++] = {split.player,
                             split.kind == serverlink::ReportKind::Tank,
                             {{split.x, splits->y}, splits->angle}};
    const std::span<const Reading> ways(readings.data(), count);
    std::optional<Rejoin> rejoin;
    // Only a connection that has not played yet can turn out to be a returning player; otherwise,
    // or when no leaver matches, its own tracks must accept the readings, and a rejected line
    // counts as implausible and cannot hit.
    if (Player *back = player->hasPlayed() ? nullptr : rejoinedBy(*player, ways, now, rejoin)) {
        player = back;
    } else if (!player->tracks.take(ways, now)) {
        ++player->implausible;
        return {true, false, std::nullopt, std::nullopt};
    }
    // Kept by a player who comes back: spawn protection is the player's, not the connection's.
    if (!player->firstReportAt)
        player->firstReportAt = now;
    // advanceTo compares this with the round's start to decide whether an ending round had any
    // reports.
    lastReportAt_ = now;
    round_.start(now);
    // hitBy dereferences the likeliest reading's flight, so it is called only when that reading
    // last reported the shell.
    if (!player->shown().lastReportedTheShell())
        return {true, true, std::nullopt, std::move(rejoin)};
    return {true, true, hitBy(*player, now), std::move(rejoin)};
}

Player *GameState::rejoinedBy(Player &comer, std::span<const Reading> readings,
                              Clock::time_point now, std::optional<Rejoin> &rejoin)
{
    // A grace of zero or less turns rejoining off.
    if (rejoinGrace_ <= std::chrono::seconds(0))
        return nullptr;
    std::vector<Players::iterator> leavers;
    for (auto entry = players_.begin(); entry != players_.end(); ++entry) {
        const Player &leaver = entry->second;
        // Candidates left within the grace, inclusive, after playing, from the same address with
        // any port.
        if (!leaver.isConnected() && leaver.hasPlayed() && now - *leaver.closedAt <= rejoinGrace_ &&
            addressOf(leaver.peer) == addressOf(comer.peer))
            leavers.push_back(entry);
    }
    // The latest to leave first.
    std::stable_sort(leavers.begin(), leavers.end(), [](const auto &a, const auto &b) {
        return *a->second.closedAt > *b->second.closedAt;
    });
    for (const Players::iterator entry : leavers) {
        Player &back = entry->second;
        // The comer's readings must fit tracks continued from the leaver's last shown reading and
        // their likeliest must carry the leaver's player number; else the next leaver is tried.
        Tracks tracks(back.shown().onNewConnection(comer.openedAt));
        if (!tracks.take(readings, now) || tracks.likeliest().number() != back.shown().number())
            continue;
        // Taken before the peer is overwritten, so it holds the leaver's former peer, points and
        // hits.
        rejoin = Rejoin{*back.shown().number(), back.peer, back.points, back.hitsTaken};
        const ConnectionId formerId = back.id;
        back.id = comer.id;
        back.peer = comer.peer;
        back.openedAt = comer.openedAt;
        back.closedAt.reset();
        back.tracks = std::move(tracks);
        // The comer's counters add to the player's, so nothing the connection received is lost.
        back.linesReceived += comer.linesReceived;
        back.linesNotReports += comer.linesNotReports;
        back.implausible += comer.implausible;
        back.lastLineAt = comer.lastLineAt;
        // The comer's own place and colour go; the player's come back.
        forget(players_.find(joinNumbers_.at(comer.id)));
        joinNumbers_.erase(formerId);
        joinNumbers_[back.id] = entry->first;
        // The colour connectionClosed gave back returns; if someone else holds it now,
        // spreadColours moves whoever joined later.
        palette_.takeBack(back.colour);
        spreadColours();
        return &back;
    }
    return nullptr;
}

std::optional<HitEvent> GameState::hitBy(Player &shooter, Clock::time_point now)
{
    Flight &flight = *shooter.tracks.likeliest().flight();
    // A flight scores at most once, and never when it began away from its player's tank.
    if (flight.hasHit() || !flight.mayScore())
        return std::nullopt;
    const std::optional<TankHit> hit = firstTankHit(shooter, players_, now);
    if (!hit)
        return std::nullopt;
    flight.markHit();
    ++shooter.points;
    ++hit->target->hitsTaken;
    hit->target->lastHitTakenAt = now;
    // Sequence numbers only grow, so each hit event stays distinct after older ones are dropped.
    recentHits_.push_back({nextHitSequence_++, now, shooter.id, *shooter.shown().number(),
                           shooter.peer, shooter.colour, hit->target->id,
                           *hit->target->shown().number(), hit->target->peer, hit->where});
    if (recentHits_.size() > kRecentHitsKept)
        recentHits_.pop_front();
    return recentHits_.back();
}

void GameState::connectionClosed(ConnectionId id, Clock::time_point now)
{
    advanceTo(now);
    Player *player = find(id);
    // Closing an unknown or already closed connection does nothing, so a second close cannot free
    // the colour twice.
    if (!player || !player->isConnected())
        return;
    player->closedAt = now;
    // Queued in time order; advanceTo forgets the departed who never played once kLeaverShownFor
    // has passed.
    departures_.emplace_back(now, id);
    palette_.giveBack(player->colour);
    spreadColours();
    // Only leavers who played stay past that time, so only they count against kLeaversKept.
    if (player->hasPlayed())
        forgetLeaversBeyondTheBound();
}

void GameState::newRound(Clock::time_point now)
{
    advanceTo(now);
    // Ends the round whether or not it had reports, then restarts the clock only if a connected
    // player has played.
    endRound(now);
    round_.stop();
    if (isAnyoneOnTheField())
        round_.start(now);
}

void GameState::advanceTo(Clock::time_point now)
{
    // Read before advance, which may move the start past the end it reports.
    const std::optional<Clock::time_point> startedAt = round_.startedAt();
    if (const std::optional<Clock::time_point> end = round_.advance(now)) {
        // Only the first of the ends passed can close a round with reports in it.
        if (lastReportAt_ && *lastReportAt_ >= *startedAt)
            endRound(*end);
        if (!isAnyoneOnTheField())
            round_.stop();
    }
    // departures_ is oldest first, so the loop stops at the first departure still within its time.
    while (!departures_.empty() && now - departures_.front().first >= kLeaverShownFor) {
        const auto [closedAt, id] = departures_.front();
        departures_.pop_front();
        const auto known = joinNumbers_.find(id);
        if (known == joinNumbers_.end())
            continue;
        const auto player = players_.find(known->second);
        // Players keep their scoreboard line until the next round; the rest go with their tank.
        if (player->second.closedAt == closedAt && !player->second.hasPlayed())
            forget(player);
    }
    // Hits are appended in time order, so only the front can have expired.
    while (!recentHits_.empty() && now - recentHits_.front().at >= kHitShownFor)
        recentHits_.pop_front();
}

std::vector<TankView> GameState::tanks(Clock::time_point now) const
{
    std::vector<TankView> views;
    for (const auto &[joined, player] : players_) {
        const std::optional<Pose> &tank = player.shown().tank();
        if (tank && isShown(player, now)) {
            // Spawn protection shows only for connected players; a leaver's tank is drawn without
            // it.
            views.push_back({player.id, *player.shown().number(), player.colour, *tank,
                             player.isConnected(),
                             isOnField(centreOf(tankBox(tank->topLeft, tank->angle))),
                             wasHitRecently(player, now),
                             player.isConnected() && player.isSpawnProtected(now)});
        }
    }
    return views;
}

std::vector<ShellView> GameState::shells(Clock::time_point now) const
{
    std::vector<ShellView> views;
    for (const auto &[joined, player] : players_) {
        const std::optional<Flight> &flight = player.shown().flight();
        if (flight && isShown(player, now) && isShellShown(*flight, now))
            views.push_back({player.id, player.colour, flight->shell()});
    }
    return views;
}

std::vector<HitEvent> GameState::recentHits(Clock::time_point now) const
{
    std::vector<HitEvent> shown;
    for (const HitEvent &hit : recentHits_)
        if (now - hit.at < kHitShownFor)
            shown.push_back(hit);
    return shown;
}

std::vector<ScoreLine> GameState::scoreboard(Clock::time_point now) const
{
    std::vector<ScoreLine> lines;
    for (const auto &[joined, player] : players_)
        if (player.hasPlayed() || isShown(player, now))
            lines.push_back(scoreLine(player, now));
    sortForScoreboard(lines);
    return lines;
}

bool GameState::hasScores() const
{
    return std::any_of(players_.begin(), players_.end(), [](const Players::value_type &entry) {
        return entry.second.points != 0 || entry.second.hitsTaken != 0;
    });
}

bool GameState::isAnyoneOnTheField() const
{
    return std::any_of(players_.begin(), players_.end(), [](const Players::value_type &entry) {
        return entry.second.isConnected() && entry.second.hasPlayed();
    });
}

std::size_t GameState::connectedCount() const
{
    return static_cast<std::size_t>(
        std::count_if(players_.begin(), players_.end(),
                      [](const Players::value_type &entry) { return entry.second.isConnected(); }));
}

std::optional<GameState::Clock::duration> GameState::roundTimeLeft(Clock::time_point now) const
{
    return round_.timeLeft(now);
}

// The earliest moment after now when anything the view shows changes, or the round's end when
// nothing sooner; no change at or before now is picked.
std::optional<GameState::Clock::time_point> GameState::nextTimedChange(Clock::time_point now) const
{
    std::optional<Clock::time_point> next = round_.endsAt();
    const auto consider = [&](Clock::time_point change) {
        if (change > now && (!next || change < *next))
            next = change;
    };
    for (const auto &[joined, player] : players_) {
        if (!isShown(player, now))
            continue;
        if (!player.isConnected())
            consider(*player.closedAt + kLeaverShownFor);
        const std::optional<Flight> &flight = player.shown().flight();
        if (flight && isShellShown(*flight, now))
            consider(flight->lastReportAt() + kShellShownFor + kJustAfter);
        if (player.isConnected() && player.isSpawnProtected(now))
            consider(*player.firstReportAt + kSpawnProtectedFor);
    }
    if (lastRoundResult_ && lastRoundResult_->isShownAt(now))
        consider(lastRoundResult_->endedAt + kRoundResultShownFor);
    // A hit's flash and its target's mark end together.
    for (const HitEvent &hit : recentHits_)
        consider(hit.at + kHitShownFor);
    return next;
}

// The leavers who played keep their lines until the next round, the latest kLeaversKept of them.
void GameState::forgetLeaversBeyondTheBound()
{
    std::size_t kept = 0;
    for (const auto &[joined, player] : players_)
        kept += !player.isConnected() && player.hasPlayed();
    // Each pass scans every player for the earliest leaver who played and forgets it, so the
    // latest kLeaversKept remain.
    while (kept > kLeaversKept) {
        auto earliest = players_.end();
        for (auto entry = players_.begin(); entry != players_.end(); ++entry)
            if (!entry->second.isConnected() && entry->second.hasPlayed() &&
                (earliest == players_.end() ||
                 *entry->second.closedAt < *earliest->second.closedAt))
                earliest = entry;
        forget(earliest);
        --kept;
    }
}

Player *GameState::find(ConnectionId id)
{
    const auto known = joinNumbers_.find(id);
    // Relies on joinNumbers_ and players_ being kept in step; a stale mapping would throw from
    // at().
    return known == joinNumbers_.end() ? nullptr : &players_.at(known->second);
}

void GameState::forget(Players::iterator player)
{
    // A leaver's colour went back in connectionClosed, so only a connected player's colour is
    // returned here.
    if (player->second.isConnected())
        palette_.giveBack(player->second.colour);
    joinNumbers_.erase(player->second.id);
    players_.erase(player);
}

// The latest to join moves first, so that the players who came early keep their colours.
void GameState::spreadColours()
{
    // Stops as soon as no colour is free, when moving a player would only share another colour.
    for (auto entry = players_.rbegin(); entry != players_.rend() && palette_.hasFreeColour();
         ++entry) {
        Player &player = entry->second;
        if (player.isConnected() && palette_.isShared(player.colour)) {
            palette_.giveBack(player.colour);
            player.colour = palette_.take();
        }
    }
}

void GameState::endRound(Clock::time_point endedAt)
{
    std::vector<ScoreLine> lines;
    for (const auto &[joined, player] : players_)
        if (player.hasPlayed())
            lines.push_back(scoreLine(player, endedAt));
    // By points alone: a leaver who won comes first, as the log lists them.
    sortForScoreboard(lines);
    // Stable, so players with equal points keep their scoreboard order.
    std::ranges::stable_sort(lines, std::ranges::greater(), &ScoreLine::points);
    std::uint64_t most = 0;
    for (const ScoreLine &line : lines)
        most = std::max(most, line.points);
    RoundResult result{endedAt, {}};
    for (const ScoreLine &line : lines)
        result.players.push_back({line.id, *line.playerNumber, line.colour, line.points,
                                  most > 0 && line.points == most});
    lastRoundResult_ = std::move(result);
    ++roundNumber_;

    for (auto player = players_.begin(); player != players_.end();) {
        // Taken before forget, which invalidates the erased entry's iterator.
        const auto next = std::next(player);
        if (player->second.isConnected()) {
            player->second.points = 0;
            player->second.hitsTaken = 0;
            player->second.lastHitTakenAt.reset();
        } else {
            // Leavers have no place in the next round, so their lines go now.
            forget(player);
        }
        player = next;
    }
    // No hit from the ended round keeps flashing in the new one.
    recentHits_.clear();
}

} // namespace game
