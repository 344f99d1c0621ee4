// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/round_result_item.h"

#include "views/field_look.h"
#include "views/tank_tint.h"

#include <QPainter>

namespace field {

// The item starts hidden; show makes it visible only when there is a result.
RoundResultItem::RoundResultItem()
{
    // It stands still for its few seconds: drawn once, then only copied.
    setCacheMode(DeviceCoordinateCache);
    setVisible(false);
}

void RoundResultItem::show(const std::optional<game::RoundResult> &result)
{
    // Visibility follows every call. The text and layout are rebuilt only for a round with another
    // end time, so repeated calls with the same result do no work.
    setVisible(result.has_value());
    if (!result || result->endedAt == endedAt_)
        return;
    endedAt_ = result->endedAt;
    text_ = views::roundResultText(*result);
    // This call must come before the new layout, because boundingRect reads layout_.panel.
    prepareGeometryChange();
    layout_ = layOutRoundResult(text_);
    update();
}

QRectF RoundResultItem::boundingRect() const
{
    // One pixel beyond the panel on each side, which covers the 1-pixel edge pen.
    return layout_.panel.adjusted(-1, -1, 1, 1);
}

void RoundResultItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QPen(views::qColor(views::kEdgeRgb), 1));
    painter->setBrush(views::qColor(views::kRoundResultPanelRgb));
    // Inset by half a pixel so that the 1-pixel edge lands on whole pixels inside the bounding
    // rectangle.
    painter->drawRect(layout_.panel.adjusted(0.5, 0.5, -0.5, -0.5));

    const QColor textColour = views::qColor(views::kRoundResultTextRgb);
    const QColor winnersColour =
        text_.winnerColour ? views::playerColour(*text_.winnerColour) : textColour;
    for (const RoundResultLayout::Line &line : layout_.lines) {
        painter->setPen(line.part == RoundResultLayout::Part::Winners ? winnersColour : textColour);
        painter->setFont(line.font);
        painter->drawText(line.box, Qt::AlignHCenter | Qt::AlignVCenter, line.text);
    }
}

} // namespace field
