// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/game_keeper.h"

#include "field/field_event_text.h"
#include "server/event_text.h"

namespace field {

namespace {

// The game counts in the log's milliseconds, which are its printed times.
GameKeeper::Clock::time_point gameTime(server::LogTime at)
{
    return GameKeeper::Clock::time_point(std::chrono::milliseconds(at.milliseconds));
}

std::int64_t logMilliseconds(GameKeeper::Clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

} // namespace

GameKeeper::GameKeeper(server::EventLog &log, std::optional<std::chrono::seconds> roundLength)
    : log_(&log)
    , printer_(log)
    , startedAt_(log.now())
    , roundLength_(roundLength)
    , game_(roundLength)
{
}

void GameKeeper::printStart() const
{
    log_->print(startedAt_, fieldStartedText(roundLength_));
}

void GameKeeper::startNewRound()
{
    const server::LogTime at = log_->now();
    game_.newRound(advanceTo(at));
    printRoundOver(at);
    log_->print(at, newRoundText());
}

void GameKeeper::printStopped(std::string_view event)
{
    const server::LogTime at = log_->now();
    advanceTo(at);
    log_->print(at, event);
}

GameKeeper::Clock::time_point GameKeeper::advance()
{
    return advanceTo(log_->now());
}

// A round ends at its time, whichever event comes after it: the window's timer in a live game,
// the next recorded event in a replay. Its lines carry that time, so both print them alike.
GameKeeper::Clock::time_point GameKeeper::advanceTo(server::LogTime at)
{
    const Clock::time_point now = gameTime(at);
    for (std::optional<Clock::time_point> end = game_.roundEndsAt(); end && *end <= now;
         end = game_.roundEndsAt()) {
        game_.advanceTo(*end);
        const server::LogTime endedAt{logMilliseconds(*end), at.utcOffsetSeconds};
        printRoundOver(endedAt);
        log_->print(endedAt, roundTimeUpText());
    }
    game_.advanceTo(now);
    return now;
}

void GameKeeper::printRoundOver(server::LogTime at)
{
    log_->print(at, roundOverText(*game_.lastRoundResult()));
}

void GameKeeper::clientConnected(server::ClientId id, std::string_view peer, int)
{
    const server::LogTime at = log_->now();
    const Clock::time_point now = advanceTo(at);
    printer_.printConnected(at, id, peer);
    game_.connectionOpened(id, std::string(peer), now);
}

void GameKeeper::lineReceived(server::ClientId id, std::string_view peer,
                              const server::AssembledLine &line)
{
    const server::LogTime at = log_->now();
    const game::LineOutcome outcome = game_.lineReceived(id, line.text, line.cut, advanceTo(at));
    const std::string_view note = !outcome.isReport    ? notReportNote()
                                  : !outcome.plausible ? implausibleNote()
                                                       : std::string_view();
    printer_.printLine(at, id, peer, line, note);
    if (outcome.hit)
        log_->print(at, hitText(*outcome.hit));
}

void GameKeeper::clientDisconnected(server::ClientId id, std::string_view peer,
                                    std::string_view unended, int error)
{
    const server::LogTime at = log_->now();
    const Clock::time_point now = advanceTo(at);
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
    const server::LogTime at = log_->now();
    advanceTo(at);
    log_->print(at, server::acceptFailedText(error));
}

void GameKeeper::connectionRefused(std::string_view peer, std::string_view reason)
{
    advance();
    printer_.connectionRefused(peer, reason);
}

} // namespace field
