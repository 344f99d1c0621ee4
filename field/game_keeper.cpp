// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/game_keeper.h"

#include "field/field_event_text.h"

namespace field {

namespace {

// The game counts in the log's milliseconds, which are its printed times.
GameKeeper::Clock::time_point gameTime(server::LogTime at)
{
    return GameKeeper::Clock::time_point(std::chrono::milliseconds(at.milliseconds));
}

} // namespace

GameKeeper::GameKeeper(server::EventLog &log, std::optional<std::chrono::seconds> roundLength)
    : log_(&log)
    , printer_(log)
    , startedAt_(log.now())
    , roundLength_(roundLength)
    , game_(gameTime(startedAt_), roundLength)
    , printedRound_(game_.roundNumber())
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
    printedRound_ = game_.roundNumber();
    log_->print(at, newRoundText());
}

GameKeeper::Clock::time_point GameKeeper::advance()
{
    return advanceTo(log_->now());
}

GameKeeper::Clock::time_point GameKeeper::advanceTo(server::LogTime at)
{
    const Clock::time_point now = gameTime(at);
    game_.advanceTo(now);
    if (game_.roundNumber() != printedRound_) {
        printedRound_ = game_.roundNumber();
        log_->print(at, roundTimeUpText());
    }
    return now;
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
    printer_.printLine(at, id, peer, line, outcome.isReport ? std::string_view() : notReportNote());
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

void GameKeeper::linesDropped(server::ClientId id, std::string_view peer, std::uint64_t count)
{
    printer_.linesDropped(id, peer, count);
}

void GameKeeper::acceptFailed(int error)
{
    printer_.acceptFailed(error);
}

void GameKeeper::connectionRefused(std::string_view peer, std::string_view reason)
{
    printer_.connectionRefused(peer, reason);
}

} // namespace field
