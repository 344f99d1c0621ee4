// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_referee.h"

#include "field/field_event_text.h"
#include "server/output.h"

namespace field {

FieldReferee::FieldReferee(std::optional<std::chrono::seconds> roundLength)
    : game_(Clock::now(), roundLength)
    , printedRound_(game_.roundNumber())
{
}

void FieldReferee::startNewRound()
{
    game_.newRound(Clock::now());
    printAnyNewRound();
}

FieldReferee::Clock::time_point FieldReferee::advance()
{
    const Clock::time_point now = Clock::now();
    game_.advanceTo(now);
    printAnyNewRound();
    return now;
}

void FieldReferee::clientConnected(tankserver::ClientId id, std::string_view peer, int fd)
{
    const Clock::time_point now = advance();
    printer_.clientConnected(id, peer, fd);
    game_.connectionOpened(id, std::string(peer), now);
}

void FieldReferee::lineReceived(tankserver::ClientId id, std::string_view peer,
                                const tankserver::AssembledLine &line)
{
    const game::LineOutcome outcome = game_.lineReceived(id, line.text, line.cut, advance());
    if (outcome.isReport)
        printer_.lineReceived(id, peer, line);
    else
        tankserver::printEvent(notReportText(peer, line));
    if (outcome.hit)
        tankserver::printEvent(hitText(*outcome.hit));
}

void FieldReferee::clientDisconnected(tankserver::ClientId id, std::string_view peer,
                                      std::string_view unended, int error)
{
    const Clock::time_point now = advance();
    printer_.clientDisconnected(id, peer, unended, error);
    game_.connectionClosed(id, now);
}

void FieldReferee::acceptFailed(int error)
{
    printer_.acceptFailed(error);
}

void FieldReferee::printAnyNewRound()
{
    if (game_.roundNumber() != printedRound_) {
        printedRound_ = game_.roundNumber();
        tankserver::printEvent(newRoundText());
    }
}

} // namespace field
