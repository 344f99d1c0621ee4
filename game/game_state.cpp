// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/game_state.h"

#include "game/field_edge.h"
#include "game/shapes.h"
#include "game/tank_hit.h"
#include "link/report_reader.h"

#include <algorithm>

namespace game {

namespace {

using namespace std::chrono_literals;

constexpr auto kShellShownFor = 1500ms;
constexpr auto kLeaverShownFor = 5s;
constexpr auto kHitShownFor = 1s;
constexpr auto kSpawnProtectedFor = 3s;
// A shell stops showing once its last report is more than kShellShownFor old.
constexpr auto kJustAfter = std::chrono::steady_clock::duration(1);

bool isShown(const Player &player, GameState::Clock::time_point now)
{
    return player.isConnected() || now - *player.closedAt < kLeaverShownFor;
}

bool isShellShown(const Flight &flight, GameState::Clock::time_point now)
{
    return !flight.hasHit() && now - flight.lastReportAt() <= kShellShownFor &&
           isOnField(centreOf(shellBox(flight.shell().topLeft, flight.shell().angle)));
}

bool wasHitRecently(const Player &player, GameState::Clock::time_point now)
{
    return player.lastHitTakenAt && now - *player.lastHitTakenAt < kHitShownFor;
}

bool isSpawnProtected(const Player &player, GameState::Clock::time_point now)
{
    return player.firstReportAt && now - *player.firstReportAt < kSpawnProtectedFor;
}

} // namespace

GameState::GameState(Clock::time_point start, std::optional<std::chrono::seconds> roundLength)
    : round_(roundLength, start)
{
}

void GameState::connectionOpened(ConnectionId id, std::string peer, Clock::time_point now)
{
    advanceTo(now);
    if (const auto known = joinNumbers_.find(id); known != joinNumbers_.end())
        forget(players_.find(known->second));
    const std::uint64_t joinNumber = nextJoinNumber_++;
    Player player{.id = id, .peer = std::move(peer), .colour = palette_.take()};
    players_.emplace(joinNumber, std::move(player));
    joinNumbers_.emplace(id, joinNumber);
}

LineOutcome GameState::lineReceived(ConnectionId id, std::string_view text, bool cut,
                                    Clock::time_point now)
{
    advanceTo(now);
    Player *player = find(id);
    if (!player || !player->isConnected())
        return {false, std::nullopt};
    ++player->linesReceived;
    player->lastLineAt = now;

    // A cut line lacks its end, so whatever it reads as is not what was sent.
    std::optional<serverlink::ReadReport> read;
    if (!cut)
        read = serverlink::readReport(text, player->settledNumber);
    if (!read) {
        ++player->linesNotReports;
        return {false, std::nullopt};
    }
    if (!player->firstReportAt)
        player->firstReportAt = now;
    if (read->certain)
        player->settledNumber = read->report.player;
    player->number = read->report.player;

    const Pose pose{{read->report.x, read->report.y}, read->report.angle};
    if (read->report.kind == serverlink::ReportKind::Tank) {
        player->tank = pose;
        player->tankReported = true;
        return {true, std::nullopt};
    }
    return {true, applyShell(*player, pose, now)};
}

std::optional<HitEvent> GameState::applyShell(Player &shooter, const Pose &report,
                                              Clock::time_point now)
{
    if (shooter.flight && shooter.flight->isContinuedBy(report)) {
        shooter.flight->continueWith(report, now);
    } else {
        shooter.flight.emplace(report, now);
        if (!shooter.tankReported)
            shooter.tank = Pose{shooter.flight->sweptFrom(), report.angle};
    }
    if (shooter.flight->hasHit())
        return std::nullopt;
    const std::optional<TankHit> hit = firstTankHit(shooter, players_);
    if (!hit)
        return std::nullopt;
    shooter.flight->markHit();
    ++shooter.points;
    ++hit->target->hitsTaken;
    hit->target->lastHitTakenAt = now;
    recentHits_.push_back({nextHitSequence_++, now, shooter.id, *shooter.number, shooter.peer,
                           shooter.colour, hit->target->id, *hit->target->number, hit->target->peer,
                           hit->where});
    return recentHits_.back();
}

void GameState::connectionClosed(ConnectionId id, Clock::time_point now)
{
    advanceTo(now);
    Player *player = find(id);
    if (!player || !player->isConnected())
        return;
    player->closedAt = now;
    departures_.emplace_back(now, id);
    palette_.giveBack(player->colour);
    spreadColours();
}

void GameState::newRound(Clock::time_point now)
{
    advanceTo(now);
    endRound(now);
    round_.restart(now);
}

void GameState::advanceTo(Clock::time_point now)
{
    if (const std::optional<Clock::time_point> end = round_.endsAt(); end && round_.advance(now))
        endRound(*end);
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
    while (!recentHits_.empty() && now - recentHits_.front().at >= kHitShownFor)
        recentHits_.pop_front();
}

std::vector<TankView> GameState::tanks(Clock::time_point now) const
{
    std::vector<TankView> views;
    for (const auto &[joined, player] : players_) {
        if (player.tank && isShown(player, now)) {
            views.push_back({player.id, *player.number, player.colour, *player.tank,
                             player.isConnected(),
                             isOnField(centreOf(tankBox(player.tank->topLeft, player.tank->angle))),
                             wasHitRecently(player, now), isSpawnProtected(player, now)});
        }
    }
    return views;
}

std::vector<ShellView> GameState::shells(Clock::time_point now) const
{
    std::vector<ShellView> views;
    for (const auto &[joined, player] : players_)
        if (player.flight && isShown(player, now) && isShellShown(*player.flight, now))
            views.push_back({player.id, player.colour, player.flight->shell()});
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
    return std::any_of(
        players_.begin(), players_.end(),
        [](const Players::value_type &entry) {
            return entry.second.points != 0 || entry.second.hitsTaken != 0;
        });
}

std::size_t GameState::connectedCount() const
{
    return static_cast<std::size_t>(std::count_if(
        players_.begin(), players_.end(),
        [](const Players::value_type &entry) { return entry.second.isConnected(); }));
}

std::optional<GameState::Clock::duration> GameState::roundTimeLeft(Clock::time_point now) const
{
    return round_.timeLeft(now);
}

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
        if (player.flight && isShellShown(*player.flight, now))
            consider(player.flight->lastReportAt() + kShellShownFor + kJustAfter);
        if (player.isConnected() && isSpawnProtected(player, now))
            consider(*player.firstReportAt + kSpawnProtectedFor);
    }
    if (lastRoundResult_ && lastRoundResult_->isShownAt(now))
        consider(lastRoundResult_->endedAt + kRoundResultShownFor);
    // A hit's flash and its target's mark end together.
    for (const HitEvent &hit : recentHits_)
        consider(hit.at + kHitShownFor);
    return next;
}

Player *GameState::find(ConnectionId id)
{
    const auto known = joinNumbers_.find(id);
    return known == joinNumbers_.end() ? nullptr : &players_.at(known->second);
}

void GameState::forget(Players::iterator player)
{
    if (player->second.isConnected())
        palette_.giveBack(player->second.colour);
    joinNumbers_.erase(player->second.id);
    players_.erase(player);
}

// The latest to join moves first, so that the players who came early keep their colours.
void GameState::spreadColours()
{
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
    sortForScoreboard(lines);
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
        const auto next = std::next(player);
        if (player->second.isConnected()) {
            player->second.points = 0;
            player->second.hitsTaken = 0;
            player->second.lastHitTakenAt.reset();
        } else {
            forget(player);
        }
        player = next;
    }
    recentHits_.clear();
}

} // namespace game
