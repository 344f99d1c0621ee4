// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/round_result_layout.h"

#include "core/field_geometry.h"
#include "views/field_look.h"

#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace field {

namespace {

constexpr double kPadding = 12;
// Between the panel and the field's edge, at the least.
constexpr double kMargin = 8;
// Between the title, the winners and the standings.
constexpr double kGap = 4;
// The standings' smallest type: some 15 view pixels on a full-screen TV.
constexpr int kSmallestStandings = 7;

QFont fontOf(int pixels, bool bold)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

struct Wrapped {
    QString text;
    // How many units it holds.
    qsizetype units;
};

// Units (words, or the players' standings) on lines of at most `width`, with `separator` between
// them on a line; a unit wider than a whole line, which only a hostile number makes, is elided on
// a line of its own.
std::vector<Wrapped> wrapped(const QStringList &units, const QString &separator,
                             const QFontMetricsF &metrics, double width)
{
    std::vector<Wrapped> lines;
    for (const QString &unit : units) {
        const QString shown = metrics.horizontalAdvance(unit) > width
                                  ? metrics.elidedText(unit, Qt::ElideRight, width)
                                  : unit;
        if (!lines.empty()) {
            const QString longer = lines.back().text + separator + shown;
            if (metrics.horizontalAdvance(longer) <= width) {
                lines.back().text = longer;
                ++lines.back().units;
                continue;
            }
        }
        lines.push_back({shown, 1});
    }
    return lines;
}

// The winners and the standings in type of one size.
struct Sized {
    QFont winnersFont;
    QFont standingsFont;
    std::vector<Wrapped> winners;
    std::vector<Wrapped> standings;

    // Below a title of `title`.
    double height(double title) const
    {
        return title + partHeight(winnersFont, winners) + partHeight(standingsFont, standings);
    }

    static double partHeight(const QFont &font, const std::vector<Wrapped> &lines)
    {
        return lines.empty() ? 0 : kGap + double(lines.size()) * QFontMetricsF(font).height();
    }
};

// With the standings in type of `pixels`, the winners in proportion.
Sized sizedAt(const views::RoundResultText &text, int pixels, double width)
{
    Sized sized{fontOf(int(std::lround(pixels * views::kRoundResultWinnersSize /
                                       views::kRoundResultStandingsSize)),
                       true),
                fontOf(pixels, false),
                {},
                {}};
    sized.winners = wrapped(text.winners.split(QLatin1Char(' ')), QStringLiteral(" "),
                            QFontMetricsF(sized.winnersFont), width);
    sized.standings = wrapped(text.standingsOfEach, views::kStandingsSeparator,
                              QFontMetricsF(sized.standingsFont), width);
    return sized;
}

// At the smallest type and still too long: the standings that fit, and a last line of how many
// more played.
void cutToFit(Sized &sized, double title, double mostHeight)
{
    qsizetype more = 0;
    while (sized.standings.size() > 1 && sized.height(title) > mostHeight) {
        more += sized.standings.back().units;
        sized.standings.pop_back();
    }
    if (more == 0)
        return;
    more += sized.standings.back().units;
    sized.standings.back() = {QStringLiteral("and %1 more").arg(more), 0};
}

} // namespace

RoundResultLayout layOutRoundResult(const views::RoundResultText &text)
{
    const double width = views::kRoundResultWidth - 2 * kPadding;
    const double mostHeight = core::kFieldHeight - 2 * kMargin - 2 * kPadding;
    const QFont titleFont = fontOf(int(views::kRoundResultTitleSize), true);
    const double title = QFontMetricsF(titleFont).height();

    int pixels = int(views::kRoundResultStandingsSize);
    Sized fitted = sizedAt(text, pixels, width);
    while (fitted.height(title) > mostHeight && pixels > kSmallestStandings)
        fitted = sizedAt(text, --pixels, width);
    cutToFit(fitted, title, mostHeight);

    const double height = std::max(views::kRoundResultHeight - 2 * kPadding, fitted.height(title));
    RoundResultLayout layout;
    layout.panel = QRectF((core::kFieldWidth - views::kRoundResultWidth) / 2,
                          (core::kFieldHeight - height) / 2 - kPadding, views::kRoundResultWidth,
                          height + 2 * kPadding);
    // The lines in the middle of the panel, however few.
    double y = layout.panel.center().y() - fitted.height(title) / 2;
    const auto add = [&](RoundResultLayout::Part part, const QString &line, const QFont &font) {
        const double lineHeight = QFontMetricsF(font).height();
        layout.lines.push_back(
            {part, line, font, QRectF(layout.panel.left() + kPadding, y, width, lineHeight)});
        y += lineHeight;
    };
    const auto addPart = [&](RoundResultLayout::Part part, const QFont &font,
                             const std::vector<Wrapped> &lines) {
        if (!lines.empty())
            y += kGap;
        for (const Wrapped &line : lines)
            add(part, line.text, font);
    };
    add(RoundResultLayout::Part::Title, QStringLiteral("Round over"), titleFont);
    addPart(RoundResultLayout::Part::Winners, fitted.winnersFont, fitted.winners);
    addPart(RoundResultLayout::Part::Standings, fitted.standingsFont, fitted.standings);
    return layout;
}

} // namespace field
