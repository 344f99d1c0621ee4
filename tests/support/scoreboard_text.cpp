// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "scoreboard_text.h"

namespace support {

QStringList scoreboardText(const game::GameState &game, game::GameState::Clock::time_point now)
{
    QStringList lines;
    // Lines keep the order that scoreboard(now) gives, so two lists compare equal only with their
    // players in the same order.
    for (const game::ScoreLine &line : game.scoreboard(now))
        lines << QString("%1 %2: %3 lines, %4 not reports, %5 points, %6 hits taken%7")
                     .arg(QString::fromStdString(line.playerNumber.value_or("-")),
                          QString::fromStdString(line.peer))
                     .arg(line.linesReceived)
                     .arg(line.linesNotReports)
                     .arg(line.points)
                     .arg(line.hitsTaken)
                     .arg(line.connected ? "" : ", gone");
    return lines;
}

} // namespace support
