// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/scoreboard.h"

#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <vector>

namespace field {

// The scoreboard as a table: a line per player, in the game's order (most points first), and a
// column each for the player number with its colour, address:port, lines received, lines that
// were not reports, seconds since the last line, points and hits taken. Players who have left are
// greyed. All of it is plain text.
class ScoreboardModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Player, Address, Lines, NotReports, LastLine, Points, HitsTaken, ColumnCount };

    explicit ScoreboardModel(QObject *parent = nullptr);

    // Tells the views only of what changed.
    void show(const std::vector<game::ScoreLine> &lines);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        game::ConnectionId id;
        QString player;
        int colour;
        QString address;
        quint64 lines;
        quint64 notReports;
        std::optional<qint64> secondsSinceLastLine;
        quint64 points;
        quint64 hitsTaken;
        bool connected;

        bool operator==(const Row &) const = default;
    };

    static Row rowOf(const game::ScoreLine &line);
    QVariant text(const Row &row, int column) const;

    std::vector<Row> rows_;
};

} // namespace field
