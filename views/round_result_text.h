// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/round_result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace views {

// What the window and the page show of a round that has just ended, in one wording; the players'
// numbers are plain text.
struct RoundResultText {
    // "3 wins with 1 point", "3 and 1 win with 2 points each", "12 players win with 1 point
    // each", "Round over: nobody scored", "Round over: nobody played".
    QString winners;
    // The points of every player who played, most points first: "3: 5 · 1: 2", and each
    // player's part of it.
    QString standings;
    QStringList standingsOfEach;
    // The winner's colour (an index into kPlayerColours) when there is exactly one.
    std::optional<int> winnerColour;
};

// Between the players of the standings.
inline const QString kStandingsSeparator = QStringLiteral(" \u00b7 ");

RoundResultText roundResultText(const game::RoundResult &result);

} // namespace views
