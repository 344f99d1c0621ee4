// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_referee.h"

#include "field/field_event_text.h"

namespace field {

namespace {

// The game counts in the log's milliseconds, which are its printed times.
FieldReferee::Clock::time_point gameTime(tankserver::LogTime at)
{
    // A LogTime of 1500 milliseconds becomes a time point 1.5 seconds after the clock's epoch, so
    // game times and printed times stay the same numbers.
    return FieldReferee::Clock::time_point(std::chrono::milliseconds(at.milliseconds));
}

} // namespace

// The log's clock is read once, so the game starts at the time printStart prints. game_ is built
// from startedAt_, so startedAt_ must come before game_ in the class, because members are
// initialised in the order they are declared.
FieldReferee::FieldReferee(tankserver::EventLog &log,
                           std::optional<std::chrono::seconds> roundLength)
    : log_(&log)
    , printer_(log)
    , startedAt_(log.now())
    , roundLength_(roundLength)
    , game_(gameTime(startedAt_), roundLength)
    , printedRound_(game_.roundNumber())
{
}

void FieldReferee::printStart() const
{
    log_->print(startedAt_, fieldStartedText(roundLength_));
}

void FieldReferee::startNewRound()
{
    const tankserver::LogTime at = log_->now();
    // Advancing first prints the time-up of a round that ran out before this call, so it lands
    // ahead of the new round's line.
    game_.newRound(advanceTo(at));
    // Taken after newRound, so the next advanceTo does not read the new number as a timed-out
    // round.
    printedRound_ = game_.roundNumber();
    log_->print(at, newRoundText());
}

FieldReferee::Clock::time_point FieldReferee::advance()
{
    return advanceTo(log_->now());
}

FieldReferee::Clock::time_point FieldReferee::advanceTo(tankserver::LogTime at)
{
    const Clock::time_point now = gameTime(at);
    game_.advanceTo(now);
    // A changed round number means the game ended a round while advancing. One line is printed per
    // call, however many rounds went by.
    if (game_.roundNumber() != printedRound_) {
        printedRound_ = game_.roundNumber();
        log_->print(at, roundTimeUpText());
    }
    return now;
}

void FieldReferee::clientConnected(tankserver::ClientId id, std::string_view peer, int)
{
    const tankserver::LogTime at = log_->now();
    const Clock::time_point now = advanceTo(at);
    printer_.printConnected(at, id, peer);
    game_.connectionOpened(id, std::string(peer), now);
}

void FieldReferee::lineReceived(tankserver::ClientId id, std::string_view peer,
                                const tankserver::AssembledLine &line)
{
    const tankserver::LogTime at = log_->now();
    // The game is advanced before it takes the line, so a round's end that fell due earlier is
    // logged first.
    const game::LineOutcome outcome = game_.lineReceived(id, line, advanceTo(at));
    // Reports get an empty note; any other line is marked in the log.
    printer_.printLine(at, id, peer, line, outcome.isReport ? std::string_view() : notReportNote());
    if (outcome.hit) {
        log_->print(at, hitText(*outcome.hit));
    }
}

void FieldReferee::clientDisconnected(tankserver::ClientId id, std::string_view peer,
                                      std::string_view unended, int error)
{
    const tankserver::LogTime at = log_->now();
    const Clock::time_point now = advanceTo(at);
    printer_.printDisconnected(at, id, peer, unended, error);
    game_.connectionClosed(id, now);
}

void FieldReferee::acceptFailed(int error)
{
    printer_.acceptFailed(error);
}

} // namespace field
