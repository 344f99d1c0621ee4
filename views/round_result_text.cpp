// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/round_result_text.h"

#include "views/display_text.h"

#include <QStringList>

namespace views {

namespace {

// For example, 1 gives "1 point", while 0 and 2 give "0 points" and "2 points".
QString pointsText(std::uint64_t points)
{
    return QString::number(points) +
           (points == 1 ? QStringLiteral(" point") : QStringLiteral(" points"));
}

} // namespace

RoundResultText roundResultText(const game::RoundResult &result)
{
    RoundResultText text;
    if (result.players.empty()) {
        text.winners = QStringLiteral("Round over: nobody played");
        return text;
    }
    QStringList winners;
    QStringList standings;
    std::uint64_t best = 0;
    // Every player gets a standing. best ends as the points of the last winner in the list, and
    // the text states that figure as each winner's.
    for (const game::RoundPlayer &player : result.players) {
        const QString number = playerText(player.playerNumber);
        standings << number + QStringLiteral(": ") + QString::number(player.points);
        if (player.winner) {
            winners << number;
            best = player.points;
            // The first winner sets winnerColour. A second winner clears it, and it stays cleared
            // for any after.
            text.winnerColour = winners.size() == 1 ? std::optional(player.colour) : std::nullopt;
        }
    }
    text.standings = standings.join(QStringLiteral(" \u00b7 "));
    // For example, winners 3 and 1 with 2 points each give "3 and 1 win with 2 points each" when
    // listedText joins them that way.
    if (winners.isEmpty())
        text.winners = QStringLiteral("Round over: nobody scored");
    else if (winners.size() == 1)
        text.winners = winners.constFirst() + QStringLiteral(" wins with ") + pointsText(best);
    else
        text.winners = listedText(winners) + QStringLiteral(" win with ") + pointsText(best) +
                       QStringLiteral(" each");
    return text;
}

} // namespace views
