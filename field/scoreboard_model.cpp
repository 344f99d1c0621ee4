// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/scoreboard_model.h"

#include "field/display_text.h"
#include "field/tank_pictures.h"

#include <QColor>
#include <algorithm>
#include <chrono>

namespace field {

ScoreboardModel::ScoreboardModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ScoreboardModel::Row ScoreboardModel::rowOf(const game::ScoreLine &line)
{
    std::optional<qint64> seconds;
    if (line.sinceLastLine)
        seconds = std::chrono::floor<std::chrono::seconds>(*line.sinceLastLine).count();
    return {line.id,
            playerText(line.playerNumber),
            line.colour,
            QString::fromStdString(line.peer),
            line.linesReceived,
            line.linesNotReports,
            seconds,
            line.points,
            line.hitsTaken,
            line.connected};
}

void ScoreboardModel::show(const std::vector<game::ScoreLine> &lines)
{
    std::vector<Row> rows;
    rows.reserve(lines.size());
    std::transform(lines.begin(), lines.end(), std::back_inserter(rows), &ScoreboardModel::rowOf);

    const bool samePlayers = std::equal(rows.begin(), rows.end(), rows_.begin(), rows_.end(),
                                        [](const Row &a, const Row &b) { return a.id == b.id; });
    if (!samePlayers) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    const auto differs = [&](std::size_t row) { return !(rows[row] == rows_[row]); };
    std::size_t first = 0;
    while (first < rows.size() && !differs(first))
        ++first;
    if (first == rows.size())
        return;
    std::size_t last = rows.size() - 1;
    while (!differs(last))
        --last;
    rows_ = std::move(rows);
    emit dataChanged(index(int(first), 0), index(int(last), ColumnCount - 1));
}

int ScoreboardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ScoreboardModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScoreboardModel::text(const Row &row, int column) const
{
    switch (column) {
    case Player:
        return row.player;
    case Address:
        return row.address;
    case Lines:
        return row.lines;
    case NotReports:
        return row.notReports;
    case LastLine:
        return row.secondsSinceLastLine ? QStringLiteral("%1 s ago").arg(*row.secondsSinceLastLine)
                                        : QStringLiteral("none yet");
    case Points:
        return row.points;
    case HitsTaken:
        return row.hitsTaken;
    default:
        return {};
    }
}

QVariant ScoreboardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row &row = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case Qt::DecorationRole:
        if (index.column() == Player)
            return row.connected ? playerColour(row.colour) : kLeaverGrey;
        return {};
    case Qt::ForegroundRole:
        if (!row.connected)
            return kLeaverGrey;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() >= Lines)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ScoreboardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Player:
        return QStringLiteral("Player");
    case Address:
        return QStringLiteral("Address");
    case Lines:
        return QStringLiteral("Lines");
    case NotReports:
        return QStringLiteral("Not reports");
    case LastLine:
        return QStringLiteral("Last line");
    case Points:
        return QStringLiteral("Points");
    case HitsTaken:
        return QStringLiteral("Hits taken");
    default:
        return {};
    }
}

} // namespace field
