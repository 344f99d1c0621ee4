// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/game_keeper.h"

#include "field/field_event_text.h"
#include "server/print_event.h"

namespace field {

GameKeeper::GameKeeper(std::optional<std::chrono::seconds> roundLength)
    : game_(roundLength)
    , printedRound_(game_.roundNumber())
{
}

void GameKeeper::startNewRound()
{
    game_.newRound(Clock::now());
    printAnyNewRound();
}

GameKeeper::Clock::time_point GameKeeper::advance()
{
    const Clock::time_point now = Clock::now();
    game_.advanceTo(now);
    printAnyNewRound();
    return now;
}

void GameKeeper::clientConnected(server::ClientId id, std::string_view peer, int fd)
{
    const Clock::time_point now = advance();
    printer_.clientConnected(id, peer, fd);
    game_.connectionOpened(id, std::string(peer), now);
}

void GameKeeper::lineReceived(server::ClientId id, std::string_view peer,
                              const server::AssembledLine &line)
{
    const game::LineOutcome outcome = game_.lineReceived(id, line.text, line.cut, advance());
    if (!outcome.isReport)
        server::printEvent(notReportText(peer, line));
    else if (!outcome.plausible)
        server::printEvent(implausibleText(peer, line));
    else
        printer_.lineReceived(id, peer, line);
    if (outcome.hit)
        server::printEvent(hitText(*outcome.hit));
}

void GameKeeper::clientDisconnected(server::ClientId id, std::string_view peer,
                                    std::string_view unended, int error)
{
    const Clock::time_point now = advance();
    printer_.clientDisconnected(id, peer, unended, error);
    game_.connectionClosed(id, now);
}

void GameKeeper::acceptFailed(int error)
{
    printer_.acceptFailed(error);
}

void GameKeeper::printAnyNewRound()
{
    if (game_.roundNumber() != printedRound_) {
        printedRound_ = game_.roundNumber();
        server::printEvent(roundOverText(*game_.lastRoundResult()));
        server::printEvent(newRoundText());
    }
}

} // namespace field
