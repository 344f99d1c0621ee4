// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "referee/game_keeper.h"

#include "game_log/event_text.h"

namespace referee {

namespace {

// The game counts in the log's milliseconds, which are its printed times.
GameKeeper::Clock::time_point gameTime(game_log::LogTime at)
{
    // A log time of 61500 ms becomes a time point 61500 ms after the clock's epoch.
    // logMilliseconds() below maps it back exactly.
    return GameKeeper::Clock::time_point(std::chrono::milliseconds(at.milliseconds));
}

std::int64_t logMilliseconds(GameKeeper::Clock::time_point time)
{
    // duration_cast truncates any part below a millisecond, so a time point read from the game
    // prints as whole log milliseconds.
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

} // namespace

// startedAt_ is taken at construction, so printStart() stamps the start with that time whenever it
// is called.
GameKeeper::GameKeeper(game_log::EventLog &log, std::optional<std::chrono::seconds> roundLength,
                       std::chrono::seconds rejoinGrace)
    : log_(&log)
    , printer_(log)
    , startedAt_(log.now())
    , roundLength_(roundLength)
    , rejoinGrace_(rejoinGrace)
    , game_(roundLength, rejoinGrace)
{
}

void GameKeeper::printStart() const
{
    log_->print(startedAt_, game_log::tankFieldStartedText(roundLength_, rejoinGrace_));
}

void GameKeeper::startNewRound()
{
    // One time is read and shared by every line and game step below, so they all carry the same
    // stamp.
    const game_log::LogTime at = log_->now();
    // A timed round that already ran out is ended and printed by advanceTo() first. newRound()
    // then ends the current round, and printRoundOver() reads that round's result.
    game_.newRound(advanceTo(at));
    printRoundOver(at);
    log_->print(at, game_log::newRoundText());
}

void GameKeeper::printStopped(std::string_view event)
{
    const game_log::LogTime at = log_->now();
    advanceTo(at);
    log_->print(at, event);
}

GameKeeper::Clock::time_point GameKeeper::advance()
{
    return advanceTo(log_->now());
}

// A round ends at its time, whichever event comes after it: the window's timer in a live game,
// the next recorded event in a replay. Its lines carry that time, so both print them alike; and
// one advance ends one round at most, however many ends it passes.
GameKeeper::Clock::time_point GameKeeper::advanceTo(game_log::LogTime at)
{
    const Clock::time_point now = gameTime(at);
    // A change in the round number after advancing is the sign that a timed round ended on the
    // way.
    const std::uint64_t round = game_.roundNumber();
    game_.advanceTo(now);
    if (game_.roundNumber() != round) {
        // The lines carry the round's own end time with the current UTC offset. For example, a
        // round that ended at 60000 ms and was noticed at 61500 ms prints at 60000.
        const game_log::LogTime endedAt{logMilliseconds(game_.lastRoundResult()->endedAt),
                                        at.utcOffsetSeconds};
        printRoundOver(endedAt);
        log_->print(endedAt, game_log::roundTimeUpText());
    }
    // This returns the game time of `at`, not the round's end time, so the caller's event is
    // applied at its own time.
    return now;
}

void GameKeeper::printRoundOver(game_log::LogTime at)
{
    std::vector<game_log::Standing> standings;
    // lastRoundResult() is dereferenced unchecked; both callers run it only after a round has
    // ended.
    for (const game::RoundPlayer &player : game_.lastRoundResult()->players)
        standings.push_back({player.playerNumber, player.points});
    log_->print(at, game_log::roundOverText(standings));
}

void GameKeeper::clientConnected(server::ClientId id, std::string_view peer, int)
{
    const game_log::LogTime at = log_->now();
    // Advancing first prints any round end that fell due before the connect line.
    const Clock::time_point now = advanceTo(at);
    printer_.printConnected(at, id, peer);
    game_.connectionOpened(id, std::string(peer), now);
}

void GameKeeper::lineReceived(server::ClientId id, std::string_view peer,
                              const server::AssembledLine &line)
{
    const game_log::LogTime at = log_->now();
    // A line that is not a report gets that note even when it is also implausible; a plausible
    // report gets no note.
    const game::LineOutcome outcome = game_.lineReceived(id, line.text, line.cut, advanceTo(at));
    const std::string_view note = !outcome.isReport    ? game_log::notReportNote()
                                  : !outcome.plausible ? game_log::implausibleNote()
                                                       : std::string_view();
    printer_.printLine(at, id, peer, line, note);
    // The rejoin and hit lines follow the received line itself and carry its time, as a replay
    // would print them.
    if (const std::optional<game::Rejoin> &back = outcome.rejoined)
        log_->print(at, game_log::rejoinedText({peer, back->playerNumber, back->formerPeer,
                                                back->points, back->hitsTaken}));
    if (const std::optional<game::HitEvent> &hit = outcome.hit)
        log_->print(at, game_log::hitText({hit->shooterPeer, hit->shooterNumber, hit->targetPeer,
                                           hit->targetNumber, hit->where.x, hit->where.y}));
}

void GameKeeper::clientDisconnected(server::ClientId id, std::string_view peer,
                                    std::string_view unended, int error)
{
    const game_log::LogTime at = log_->now();
    const Clock::time_point now = advanceTo(at);
    // The disconnect is printed before the game forgets the connection, both at the advanced time.
    printer_.printDisconnected(at, id, peer, unended, error);
    game_.connectionClosed(id, now);
}

// After the game, so that a round's end that fell due before these lines is printed before them.
void GameKeeper::linesDropped(server::ClientId id, std::string_view peer, std::uint64_t count)
{
    advance();
    printer_.linesDropped(id, peer, count);
}

void GameKeeper::acceptFailed(int error)
{
    const game_log::LogTime at = log_->now();
    // The time is advanced before printing, as with the other events, so round-end lines come
    // first.
    advanceTo(at);
    log_->print(at, game_log::acceptFailedText(error));
}

void GameKeeper::connectionRefused(std::string_view peer, std::string_view reason)
{
    // As with linesDropped, advancing first keeps any due round end ahead of the refusal line.
    advance();
    printer_.connectionRefused(peer, reason);
}

void GameKeeper::refusalsCounted(std::string_view address, std::string_view reason,
                                 std::uint64_t count)
{
    advance();
    printer_.refusalsCounted(address, reason, count);
}

} // namespace referee
