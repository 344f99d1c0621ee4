// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/scoreboard.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace field {

// The scoreboard as a table: a line per player, in the game's order, and a column each for the
// rank, the player number with its colour, points, hits taken and the time a player left; then
// the details, which a view may hide: address:port, lines received, lines that were not reports,
// reports that no real client could send and seconds since the last line, which every line's
// tooltip tells too. Players who have left are greyed. All of it is plain text.
class ScoreboardModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Rank,
        Player,
        Points,
        HitsTaken,
        Left,
        Address,
        Lines,
        NotReports,
        Implausible,
        LastLine,
        ColumnCount
    };
    // The details are the columns from here on.
    static constexpr int kFirstDetail = Address;

    explicit ScoreboardModel(QObject *parent = nullptr);

    // Tells the views only of what changed: the lines that came and went, the lines that moved,
    // each as one move, and the texts that changed in the columns shown; never a reset, so that a
    // view keeps its place and repaints only what it must.
    void show(const std::vector<game::ScoreLine> &lines);
    // While the details are hidden their changes, which come with every line received, are not
    // reported: a view reads them afresh once it shows them.
    void reportDetails(bool reported) { detailsReported_ = reported; }
    // The players who play from a browser's seat, in order: their colour has a phone's mark.
    void markSeats(std::vector<game::ConnectionId> seats);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        game::ConnectionId id;
        int rank;
        QString player;
        int colour;
        QString address;
        quint64 lines;
        quint64 notReports;
        quint64 implausible;
        std::optional<qint64> secondsSinceLastLine;
        quint64 points;
        quint64 hitsTaken;
        bool connected;
        // When the player left, empty while connected.
        QString left;

        bool operator==(const Row &) const = default;
    };

    static Row rowOf(const game::ScoreLine &line, int rank);
    void removeGone(const std::vector<Row> &rows);
    void addNew(const std::vector<Row> &rows);
    void moveInto(const std::vector<Row> &rows);
    void reportChanges(std::vector<Row> rows);
    // The columns whose text or look differs between the two lines, one bit each.
    static unsigned changedColumns(const Row &before, const Row &after);
    QVariant text(const Row &row, int column) const;
    static QString lastLineText(const Row &row);
    static QString detailsText(const Row &row);

    bool isSeat(game::ConnectionId id) const;

    std::vector<Row> rows_;
    bool detailsReported_ = true;
    std::vector<game::ConnectionId> seats_;
    // By colour, made once each.
    mutable std::map<QRgb, QPixmap> seatSwatches_;
};

} // namespace field
