// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/scoreboard_model.h"

#include "field/tank_pictures.h"
#include "views/colour_names.h"
#include "views/display_text.h"
#include "views/scoreboard_ranks.h"
#include "views/time_texts.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <chrono>

namespace field {

namespace {

// The colour's swatch with a phone's outline in it, for a player who plays from a browser.
QPixmap seatSwatch(const QColor &colour)
{
    constexpr int kSize = 16;
    QPixmap swatch(kSize, kSize);
    swatch.fill(colour);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRoundedRect(QRectF(5, 2, 6, 12), 1.5, 1.5);
    return swatch;
}

} // namespace

ScoreboardModel::ScoreboardModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ScoreboardModel::Row ScoreboardModel::rowOf(const game::ScoreLine &line, int rank)
{
    // A leaver's line stays as it was: the time they left in place of a counter.
    std::optional<qint64> seconds;
    if (line.sinceLastLine && line.connected)
        seconds = std::chrono::floor<std::chrono::seconds>(*line.sinceLastLine).count();
    return {line.id,
            rank,
            views::playerText(line.playerNumber),
            line.colour,
            QString::fromStdString(line.peer),
            line.linesReceived,
            line.linesNotReports,
            line.implausible,
            seconds,
            line.points,
            line.hitsTaken,
            line.connected,
            line.leftAt ? views::clockTimeText(*line.leftAt) : QString()};
}

void ScoreboardModel::show(const std::vector<game::ScoreLine> &lines)
{
    const std::vector<int> ranks = views::scoreboardRanks(lines);
    std::vector<Row> rows;
    rows.reserve(lines.size());
    for (std::size_t line = 0; line < lines.size(); ++line)
        rows.push_back(rowOf(lines[line], ranks[line]));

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

void ScoreboardModel::markSeats(std::vector<game::ConnectionId> seats)
{
    if (seats == seats_)
        return;
    seats_ = std::move(seats);
    if (!rows_.empty())
        emit dataChanged(index(0, Player), index(int(rows_.size()) - 1, Player));
}

bool ScoreboardModel::isSeat(game::ConnectionId id) const
{
    return std::ranges::binary_search(seats_, id);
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
    case Rank:
        return row.rank > 0 ? QVariant(row.rank) : QVariant();
    case Player:
        return row.player;
    case Address:
        return row.address;
    case Lines:
        return row.lines;
    case NotReports:
        return row.notReports;
    case Implausible:
        return row.implausible;
    case Left:
        return row.left;
    case LastLine:
        return lastLineText(row);
    case Points:
        return row.points;
    case HitsTaken:
        return row.hitsTaken;
    default:
        return {};
    }
}

QString ScoreboardModel::lastLineText(const Row &row)
{
    if (!row.connected)
        return {};
    return row.secondsSinceLastLine ? QStringLiteral("%1 s ago").arg(*row.secondsSinceLastLine)
                                    : QStringLiteral("none yet");
}

// Only texts of this program's own: a tooltip takes a text with markup for rich text.
QString ScoreboardModel::detailsText(const Row &row)
{
    const auto counted = [](quint64 count, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(count).arg(QLatin1StringView(count == 1 ? one : many));
    };
    const QString lines = QStringLiteral("%1, %2, %3 implausible")
                              .arg(counted(row.lines, "line", "lines"),
                                   counted(row.notReports, "not a report", "not reports"))
                              .arg(row.implausible);
    if (!row.connected)
        return QStringLiteral("Left at %1 \u00b7 %2\n%3").arg(row.left, row.address, lines);
    return QStringLiteral("%1 \u00b7 %2\n%3\nLast line: %4")
        .arg(views::colourName(row.colour), row.address, lines, lastLineText(row));
}

QVariant ScoreboardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row &row = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case Qt::ToolTipRole:
        return isSeat(row.id) ? detailsText(row) + QStringLiteral("\nPlays in a browser")
                              : detailsText(row);
    case Qt::DecorationRole: {
        if (index.column() != Player)
            return {};
        const QColor colour = row.connected ? views::playerColour(row.colour) : views::kLeaverGrey;
        if (!isSeat(row.id))
            return colour;
        QPixmap &swatch = seatSwatches_[colour.rgb()];
        if (swatch.isNull())
            swatch = seatSwatch(colour);
        return swatch;
    }
    case Qt::ForegroundRole:
        if (!row.connected)
            return views::kLeaverGrey;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() != Player && index.column() != Address)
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
    case Rank:
        return QStringLiteral("#");
    case Player:
        return QStringLiteral("Player");
    case Address:
        return QStringLiteral("Address");
    case Lines:
        return QStringLiteral("Lines");
    case NotReports:
        return QStringLiteral("Not reports");
    case Implausible:
        return QStringLiteral("Implausible");
    case Left:
        return QStringLiteral("Left");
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
