// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/round_result_item.h"

#include "core/field_geometry.h"
#include "views/field_look.h"
#include "views/tank_tint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace field {

namespace {

const QRectF kPanel((core::kFieldWidth - views::kRoundResultWidth) / 2,
                    (core::kFieldHeight - views::kRoundResultHeight) / 2, views::kRoundResultWidth,
                    views::kRoundResultHeight);
constexpr double kPadding = 12;

QFont sized(double pixels, bool bold)
{
    QFont font;
    font.setPixelSize(int(pixels));
    font.setBold(bold);
    return font;
}

// One line of the panel, elided to its width, as plain text.
void drawLine(QPainter &painter, const QRectF &line, const QFont &font, const QString &text)
{
    painter.setFont(font);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, line.width()));
}

} // namespace

RoundResultItem::RoundResultItem()
{
    // It stands still for its few seconds: drawn once, then only copied.
    setCacheMode(DeviceCoordinateCache);
    setVisible(false);
}

void RoundResultItem::show(const std::optional<game::RoundResult> &result)
{
    setVisible(result.has_value());
    if (!result || result->endedAt == endedAt_)
        return;
    endedAt_ = result->endedAt;
    text_ = views::roundResultText(*result);
    update();
}

QRectF RoundResultItem::boundingRect() const
{
    return kPanel.adjusted(-1, -1, 1, 1);
}

void RoundResultItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QPen(views::qColor(views::kEdgeRgb), 1));
    painter->setBrush(views::qColor(views::kRoundResultPanelRgb));
    painter->drawRect(kPanel.adjusted(0.5, 0.5, -0.5, -0.5));

    const QRectF inside = kPanel.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const double third = inside.height() / 3;
    const QColor textColour = views::qColor(views::kRoundResultTextRgb);
    painter->setPen(textColour);
    drawLine(*painter, QRectF(inside.left(), inside.top(), inside.width(), third),
             sized(views::kRoundResultTitleSize, true), QStringLiteral("Round over"));
    painter->setPen(text_.winnerColour ? views::playerColour(*text_.winnerColour) : textColour);
    drawLine(*painter, QRectF(inside.left(), inside.top() + third, inside.width(), third),
             sized(views::kRoundResultWinnersSize, true), text_.winners);
    painter->setPen(textColour);
    drawLine(*painter, QRectF(inside.left(), inside.top() + 2 * third, inside.width(), third),
             sized(views::kRoundResultStandingsSize, false), text_.standings);
}

} // namespace field
