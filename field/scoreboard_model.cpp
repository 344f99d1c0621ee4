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
#include <bit>
#include <chrono>
#include <unordered_map>
#include <unordered_set>

namespace field {

namespace {

// The colour's swatch with a phone's outline in it, for a player who plays from a browser.
QPixmap seatSwatch(const QColor &colour)
{
    // The outline is drawn on the colour itself, so data() caches one swatch per colour.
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
    // Rounded down to whole seconds: 2.9 s shows as 2.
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
    // ranks[i] belongs to lines[i]. The rows keep the game's order, which becomes the model's
    // order.
    const std::vector<int> ranks = views::scoreboardRanks(lines);
    std::vector<Row> rows;
    rows.reserve(lines.size());
    for (std::size_t line = 0; line < lines.size(); ++line)
        rows.push_back(rowOf(lines[line], ranks[line]));
    // The order of these steps matters. After removing and appending, rows_ holds exactly the new
    // ids, which moveInto needs for placeOf.at and reportChanges needs to compare row by row. Each
    // step emits its own begin and end signals, so views keep their selection and scroll position.
    removeGone(rows);
    addNew(rows);
    moveInto(rows);
    reportChanges(std::move(rows));
}

void ScoreboardModel::removeGone(const std::vector<Row> &rows)
{
    std::unordered_set<game::ConnectionId> kept;
    for (const Row &row : rows)
        kept.insert(row.id);
    const auto gone = [&](std::size_t row) { return !kept.contains(rows_[row].id); };
    // From the bottom up, a run of lines at a time, so that the rows above keep their numbers.
    for (std::size_t end = rows_.size(); end > 0;) {
        if (!gone(end - 1)) {
            --end;
            continue;
        }
        // `first` walks up to the top of the run of gone rows. For example, gone rows 2, 3 and 4
        // of 6 are removed in one call over rows 2..4.
        std::size_t first = end - 1;
        while (first > 0 && gone(first - 1))
            --first;
        beginRemoveRows({}, int(first), int(end - 1));
        rows_.erase(rows_.begin() + std::ptrdiff_t(first), rows_.begin() + std::ptrdiff_t(end));
        endRemoveRows();
        end = first;
    }
}

// Each new line at the end, to be moved into its place.
void ScoreboardModel::addNew(const std::vector<Row> &rows)
{
    std::unordered_set<game::ConnectionId> listed;
    for (const Row &row : rows_)
        listed.insert(row.id);
    std::vector<Row> added;
    for (const Row &row : rows)
        if (!listed.contains(row.id))
            added.push_back(row);
    if (added.empty())
        return;
    // Appended rows already hold the new values, so reportChanges later compares them with
    // themselves and reports nothing for them.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + added.size() - 1));
    rows_.insert(rows_.end(), added.begin(), added.end());
    endInsertRows();
}

// The same lines into the order of `rows` with the fewest moves: the longest run of lines that
// are already in order stays, and every other line moves once, to just after the line that
// comes before it in the new order.
void ScoreboardModel::moveInto(const std::vector<Row> &rows)
{
    // After removeGone and addNew, every id in rows_ is also in rows, so at() finds each one.
    std::unordered_map<game::ConnectionId, std::size_t> placeOf;
    for (std::size_t place = 0; place < rows.size(); ++place)
        placeOf.emplace(rows[place].id, place);

    // The longest increasing run of new places down the current order, by patience sorting.
    std::vector<std::size_t> tails;
    std::vector<std::ptrdiff_t> before(rows_.size(), -1);
    std::vector<std::size_t> tailRows;
    // tails[k] is the smallest last place of any increasing run of length k+1, and tailRows[k] is
    // the row that ends it. before[] links each row to the row ahead of it in its run, so the
    // longest run can be read back from its end. For example, current order A B C D with new order
    // B C D A gives places 3, 0, 1, 2: the run B C D stays and A moves once, to after D.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const std::size_t place = placeOf.at(rows_[row].id);
        const auto pile =
            std::size_t(std::lower_bound(tails.begin(), tails.end(), place) - tails.begin());
        if (pile == tails.size()) {
            tails.push_back(place);
            tailRows.push_back(row);
        } else {
            tails[pile] = place;
            tailRows[pile] = row;
        }
        before[row] = pile > 0 ? std::ptrdiff_t(tailRows[pile - 1]) : -1;
    }
    std::vector<bool> stays(rows.size(), false);
    // Walks back from the last row of the longest run through before[], marking the places that
    // stay.
    for (auto row = tailRows.empty() ? std::ptrdiff_t(-1) : std::ptrdiff_t(tailRows.back());
         row >= 0; row = before[std::size_t(row)])
        stays[placeOf.at(rows_[std::size_t(row)].id)] = true;

    const auto rowOfId = [this](game::ConnectionId id) {
        return std::size_t(std::find_if(rows_.begin(), rows_.end(),
                                        [id](const Row &row) { return row.id == id; }) -
                           rows_.begin());
    };
    for (std::size_t place = 0; place < rows.size(); ++place) {
        if (stays[place])
            continue;
        const std::size_t from = rowOfId(rows[place].id);
        // Places are handled from the top, so the row before this one in the new order is already
        // in position. This row goes just after it, and place 0 goes to the top.
        const std::size_t to = place == 0 ? 0 : rowOfId(rows[place - 1].id) + 1;
        if (from == to)
            continue;
        // beginMoveRows takes the destination as the row it is inserted before, in the old
        // numbering. Moving down, the rotate then leaves the row at to - 1, which matches that
        // numbering.
        beginMoveRows({}, int(from), int(from), {}, int(to));
        if (from < to)
            std::rotate(rows_.begin() + std::ptrdiff_t(from),
                        rows_.begin() + std::ptrdiff_t(from) + 1,
                        rows_.begin() + std::ptrdiff_t(to));
        else
            std::rotate(rows_.begin() + std::ptrdiff_t(to), rows_.begin() + std::ptrdiff_t(from),
                        rows_.begin() + std::ptrdiff_t(from) + 1);
        endMoveRows();
    }
}

// Returns one bit per column, bit n standing for Column n. A change in connection marks every
// column.
unsigned ScoreboardModel::changedColumns(const Row &before, const Row &after)
{
    // Leaving greys the whole line.
    if (before.connected != after.connected)
        return (1u << ColumnCount) - 1;
    unsigned changed = 0;
    const auto mark = [&](bool differs, Column column) {
        if (differs)
            changed |= 1u << column;
    };
    mark(before.rank != after.rank, Rank);
    mark(before.player != after.player || before.colour != after.colour, Player);
    mark(before.points != after.points, Points);
    mark(before.hitsTaken != after.hitsTaken, HitsTaken);
    mark(before.left != after.left, Left);
    mark(before.address != after.address, Address);
    mark(before.lines != after.lines, Lines);
    mark(before.notReports != after.notReports, NotReports);
    mark(before.implausible != after.implausible, Implausible);
    mark(before.secondsSinceLastLine != after.secondsSinceLastLine, LastLine);
    return changed;
}

// `rows` are the lines in the order that the model now has.
void ScoreboardModel::reportChanges(std::vector<Row> rows)
{
    // Unless details are reported, only the columns below kFirstDetail can count as changed.
    const unsigned reported = detailsReported_ ? (1u << ColumnCount) - 1 : (1u << kFirstDetail) - 1;
    std::vector<unsigned> changed(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row)
        changed[row] = changedColumns(rows_[row], rows[row]) & reported;
    rows_ = std::move(rows);
    // A run of changed lines at a time, over the columns that changed in any of them.
    for (std::size_t first = 0; first < changed.size();) {
        if (changed[first] == 0) {
            ++first;
            continue;
        }
        std::size_t end = first;
        unsigned columns = 0;
        while (end < changed.size() && changed[end] != 0)
            columns |= changed[end++];
        // Reports the span from the lowest to the highest changed bit: for example, 0b0100100
        // gives columns 2 to 5, including the unchanged ones between them.
        const int left = std::countr_zero(columns);
        const int right = int(sizeof columns * 8) - 1 - std::countl_zero(columns);
        emit dataChanged(index(int(first), left), index(int(end - 1), right));
        first = end;
    }
}

void ScoreboardModel::markSeats(std::vector<game::ConnectionId> seats)
{
    // Equal lists emit nothing. isSeat's binary search needs the list sorted ascending.
    if (seats == seats_)
        return;
    seats_ = std::move(seats);
    // Only the Player column is reported, for its swatch. An empty table has no index to report.
    if (!rows_.empty())
        emit dataChanged(index(0, Player), index(int(rows_.size()) - 1, Player));
}

bool ScoreboardModel::isSeat(game::ConnectionId id) const
{
    return std::ranges::binary_search(seats_, id);
}

int ScoreboardModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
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
        // A rank of 0 or less shows as an empty cell.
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
    // Leavers show no time since their last line.
    if (!row.connected)
        return {};
    // For example, 12 gives "12 s ago", and a connected player with no line yet gets "none yet".
    return row.secondsSinceLastLine ? QStringLiteral("%1 s ago").arg(*row.secondsSinceLastLine)
                                    : QStringLiteral("none yet");
}

// Only texts of this program's own: a tooltip takes a text with markup for rich text.
QString ScoreboardModel::detailsText(const Row &row)
{
    const auto counted = [](quint64 count, const char *one, const char *many) {
        // The singular word is used only for exactly 1, so 0 gives "0 lines".
        return QStringLiteral("%1 %2").arg(count).arg(QLatin1StringView(count == 1 ? one : many));
    };
    const QString lines = QStringLiteral("%1, %2, %3 implausible")
                              .arg(counted(row.lines, "line", "lines"),
                                   counted(row.notReports, "not a report", "not reports"))
                              .arg(row.implausible);
    // A leaver's tooltip shows when they left in place of their colour and their last line.
    if (!row.connected)
        return QStringLiteral("Left at %1 \u00b7 %2\n%3").arg(row.left, row.address, lines);
    return QStringLiteral("%1 \u00b7 %2\n%3\nLast line: %4")
        .arg(views::colourName(row.colour), row.address, lines, lastLineText(row));
}

QVariant ScoreboardModel::data(const QModelIndex &index, int role) const
{
    // Guards against an index whose row is no longer in the table.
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
        // Leavers get grey. Players who are not seats get a plain colour, and seats get the swatch
        // with the outline.
        const QColor colour = row.connected ? views::playerColour(row.colour) : views::kLeaverGrey;
        if (!isSeat(row.id))
            return colour;
        // operator[] adds a null pixmap for a colour not seen before, which is then drawn once and
        // kept.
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
        // Numbers are right-aligned; Player and Address keep the view's default alignment.
        if (index.column() != Player && index.column() != Address)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ScoreboardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and every role other than display fall back to the base class.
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
