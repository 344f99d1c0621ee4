// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/round_result_item.h"

#include "core/field_geometry.h"
#include "field/field_look.h"
#include "field/tank_tint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace field {

namespace {

const QRectF kPanel((core::kFieldWidth - kRoundResultWidth) / 2,
                    (core::kFieldHeight - kRoundResultHeight) / 2, kRoundResultWidth,
                    kRoundResultHeight);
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
    text_ = roundResultText(*result);
    update();
}

QRectF RoundResultItem::boundingRect() const
{
    return kPanel.adjusted(-1, -1, 1, 1);
}

void RoundResultItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QPen(qColor(kEdgeRgb), 1));
    painter->setBrush(qColor(kRoundResultPanelRgb));
    painter->drawRect(kPanel.adjusted(0.5, 0.5, -0.5, -0.5));

    const QRectF inside = kPanel.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const double third = inside.height() / 3;
    const QColor textColour = qColor(kRoundResultTextRgb);
    painter->setPen(textColour);
    drawLine(*painter, QRectF(inside.left(), inside.top(), inside.width(), third),
             sized(kRoundResultTitleSize, true), QStringLiteral("Round over"));
    painter->setPen(text_.winnerColour ? playerColour(*text_.winnerColour) : textColour);
    drawLine(*painter, QRectF(inside.left(), inside.top() + third, inside.width(), third),
             sized(kRoundResultWinnersSize, true), text_.winners);
    painter->setPen(textColour);
    drawLine(*painter, QRectF(inside.left(), inside.top() + 2 * third, inside.width(), third),
             sized(kRoundResultStandingsSize, false), text_.standings);
}

} // namespace field
