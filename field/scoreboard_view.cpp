// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/scoreboard_view.h"

#include "field/scoreboard_model.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <array>

namespace field {

namespace {

// More would leave each too narrow for its players' numbers.
constexpr int kMostColumns = 4;

QFont sized(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// A line, and the headings: the text and a little room above and below it.
int lineHeight(const QFontMetrics &metrics)
{
    return metrics.height() + metrics.height() / 3;
}

// Widths from the type, not from the contents: measuring a thousand lines at every change would
// cost more than the rest of the window.
std::array<int, ScoreboardModel::ColumnCount> sectionWidths(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int padding = metrics.height() * 2 / 3;
    const auto widthOf = [&](const char *sample) {
        return metrics.horizontalAdvance(QLatin1StringView(sample)) + padding;
    };
    QFont bold = font;
    bold.setBold(true);
    std::array<int, ScoreboardModel::ColumnCount> widths{};
    widths[ScoreboardModel::Rank] = widthOf("0000");
    // The player's number beside their colour's swatch, as tall as the text, with room for the
    // note of a shared number, so that the column keeps its width when one comes.
    widths[ScoreboardModel::Player] =
        QFontMetrics(bold).horizontalAdvance(QStringLiteral("00 (one of two)")) + padding +
        metrics.height();
    widths[ScoreboardModel::Points] = widthOf("Points");
    widths[ScoreboardModel::HitsTaken] = widthOf("Hits taken");
    widths[ScoreboardModel::Left] = widthOf("00:00:00");
    widths[ScoreboardModel::Address] = widthOf("255.255.255.255:65535");
    widths[ScoreboardModel::Lines] = widthOf("000000");
    widths[ScoreboardModel::NotReports] = widthOf("Not reports");
    widths[ScoreboardModel::Implausible] = widthOf("Implausible");
    widths[ScoreboardModel::LastLine] = widthOf("0000 s ago");
    return widths;
}

} // namespace

ScoreboardView::ScoreboardView(ScoreboardModel *model, QWidget *parent)
    : QWidget(parent)
    , model_(model)
    , layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    const int pixels = QFontInfo(font()).pixelSize();
    most_ = pixels;
    least_ = pixels;
    apply({1, pixels});
}

QTableView *ScoreboardView::makeTable()
{
    auto *table = new QTableView(this);
    const bool first = tables_.empty();
    table->setObjectName(first ? QStringLiteral("scoreboard")
                               : QStringLiteral("scoreboard%1").arg(tables_.size() + 1));
    table->setAccessibleName(first ? QStringLiteral("Scoreboard")
                                   : QStringLiteral("Scoreboard, continued"));
    table->setModel(model_);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->setTextElideMode(Qt::ElideRight);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(true);
    showDetailsIn(table);
    layout_->addWidget(table);
    return table;
}

void ScoreboardView::showDetailsIn(QTableView *table) const
{
    for (int column = ScoreboardModel::kFirstDetail; column < ScoreboardModel::ColumnCount;
         ++column)
        table->setColumnHidden(column, !details_);
}

void ScoreboardView::setTextPixels(int most, int least)
{
    most_ = most;
    least_ = std::min(least, most);
    fit();
}

void ScoreboardView::showDetails(bool shown)
{
    details_ = shown;
    for (QTableView *table : tables_)
        showDetailsIn(table);
    fit();
}

int ScoreboardView::tableWidth(int pixels) const
{
    const std::array<int, ScoreboardModel::ColumnCount> widths =
        sectionWidths(sized(font(), pixels));
    int shown = 0;
    for (int column = 0; column < ScoreboardModel::ColumnCount; ++column)
        if (details_ || column < ScoreboardModel::kFirstDetail)
            shown += widths[std::size_t(column)];
    return shown + 2 * tables_.front()->frameWidth();
}

int ScoreboardView::oneColumnWidth() const
{
    return tableWidth(most_) + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

ScoreboardView::Fit ScoreboardView::bestFit() const
{
    const int lines = model_->rowCount();
    const int frames = 2 * tables_.front()->frameWidth();
    const int spacing = layout_->spacing();
    for (int pixels = most_; pixels >= least_; --pixels) {
        const int line = lineHeight(QFontMetrics(sized(font(), pixels)));
        const int wide = tableWidth(pixels);
        for (int columns = 1; columns <= (details_ ? 1 : kMostColumns); ++columns) {
            if (columns * wide + (columns - 1) * spacing > width())
                break;
            const int perColumn = (lines + columns - 1) / columns;
            // The headings are a line too.
            if ((perColumn + 1) * line + frames <= height())
                return {columns, pixels};
        }
    }
    return {1, least_};
}

void ScoreboardView::fit()
{
    const Fit best = bestFit();
    if (best != fit_)
        apply(best);
}

void ScoreboardView::apply(const Fit &fit)
{
    const bool moreTables = std::size_t(fit.columns) != tables_.size();
    while (tables_.size() > std::size_t(fit.columns)) {
        delete tables_.back();
        tables_.pop_back();
    }
    while (tables_.size() < std::size_t(fit.columns))
        tables_.push_back(makeTable());
    if (moreTables) {
        // After every table's own, so that a table has taken in each change before its run is
        // shown again.
        disconnect(model_, nullptr, this, nullptr);
        connect(model_, &QAbstractItemModel::rowsInserted, this, &ScoreboardView::fit);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, &ScoreboardView::fit);
        connect(model_, &QAbstractItemModel::rowsInserted, this, &ScoreboardView::showRuns);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, &ScoreboardView::showRuns);
        connect(model_, &QAbstractItemModel::rowsMoved, this, &ScoreboardView::showRuns);
    }
    fit_ = fit;

    const QFont font = sized(this->font(), fit.pixels);
    const QFontMetrics metrics(font);
    const std::array<int, ScoreboardModel::ColumnCount> widths = sectionWidths(font);
    const int line = lineHeight(metrics);
    for (QTableView *table : tables_) {
        table->setFont(font);
        table->setIconSize(QSize(metrics.height() * 3 / 4, metrics.height() * 3 / 4));
        table->verticalHeader()->setDefaultSectionSize(line);
        table->horizontalHeader()->setFixedHeight(line);
        for (int column = 0; column < ScoreboardModel::ColumnCount; ++column)
            table->horizontalHeader()->resizeSection(column, widths[std::size_t(column)]);
        // In columns every line fits; alone, a table scrolls when it must.
        table->setVerticalScrollBarPolicy(fit.columns > 1 ? Qt::ScrollBarAlwaysOff
                                                          : Qt::ScrollBarAsNeeded);
    }
    showRuns();
}

// Each table its run of lines, the first table from the top; a table alone has every line, and
// nothing to do at each change of a thousand.
void ScoreboardView::showRuns()
{
    if (tables_.size() == 1 && !runsShown_)
        return;
    runsShown_ = tables_.size() > 1;
    const int lines = model_->rowCount();
    const int perColumn = (lines + fit_.columns - 1) / fit_.columns;
    for (std::size_t column = 0; column < tables_.size(); ++column) {
        const int first = int(column) * perColumn;
        for (int line = 0; line < lines; ++line)
            tables_[column]->setRowHidden(line, runsShown_ &&
                                                    (line < first || line >= first + perColumn));
    }
}

void ScoreboardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit();
}

} // namespace field
