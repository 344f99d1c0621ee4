// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/round_result_text.h"

#include "views/display_text.h"

#include <QStringList>

namespace views {

namespace {

// More are counted, which the standings name.
constexpr qsizetype kMostWinnersNamed = 8;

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
    std::uint64_t best = 0;
    for (const game::RoundPlayer &player : result.players) {
        const QString number = playerText(player.playerNumber);
        text.standingsOfEach << number + QStringLiteral(": ") + QString::number(player.points);
        if (player.winner) {
            winners << number;
            best = player.points;
            text.winnerColour = winners.size() == 1 ? std::optional(player.colour) : std::nullopt;
        }
    }
    text.standings = text.standingsOfEach.join(kStandingsSeparator);
    if (winners.isEmpty())
        text.winners = QStringLiteral("Round over: nobody scored");
    else if (winners.size() == 1)
        text.winners = winners.constFirst() + QStringLiteral(" wins with ") + pointsText(best);
    else if (winners.size() <= kMostWinnersNamed)
        text.winners = listedText(winners) + QStringLiteral(" win with ") + pointsText(best) +
                       QStringLiteral(" each");
    else
        text.winners =
            QStringLiteral("%1 players win with %2 each").arg(winners.size()).arg(pointsText(best));
    return text;
}

} // namespace views
