// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/label_item.h"

#include "field/device_sprite.h"
#include "views/field_look.h"
#include "views/tank_tint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace field {

namespace {

// The halo colour, converted once and shared by every label.
const QColor kHalo = views::qColor(views::kLabelHaloRgb);

} // namespace

LabelItem::LabelItem()
{
    // Set as a pixel size, so a label has the same size in field pixels on any screen.
    font_.setPixelSize(int(views::kLabelSize));
}

void LabelItem::show(const QString &text, QColor colour)
{
    // With the same text and colour, the cached sprite stays and nothing is repainted.
    if (text == shown_ && colour == colour_)
        return;
    if (text != shown_) {
        shown_ = text;
        const QFontMetricsF metrics(font_);
        // Cut with an ellipsis at kLongestLabel field pixels. size_ follows the elided text, so
        // the item never grows wider than that plus its halo.
        elided_ = metrics.elidedText(text, Qt::ElideRight, views::kLongestLabel);
        // Called before size_ changes, so that Qt can update what it knows of the item's bounds.
        prepareGeometryChange();
        size_ = QSizeF(metrics.horizontalAdvance(elided_), metrics.height());
    }
    colour_ = colour;
    // Zero matches no real view scale, so the next paint redraws the sprite.
    spriteScale_ = 0;
    update();
}

QRectF LabelItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), size_)
        .adjusted(-views::kLabelHalo - 1, -views::kLabelHalo - 1, views::kLabelHalo + 1,
                  views::kLabelHalo + 1);
}

QImage LabelItem::drawn(double scale) const
{
    const QRectF box = boundingRect();
    QImage sprite(QSize(int(std::ceil(box.width() * scale)), int(std::ceil(box.height() * scale))),
                  QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(-box.topLeft());
    QPainterPath text;
    text.addText(0, QFontMetricsF(font_).ascent(), font_, elided_);
    QPen halo(kHalo, 2 * views::kLabelHalo);
    halo.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(text, halo);
    painter.fillPath(text, colour_);
    return sprite;
}

void LabelItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The sprite is drawn again only when the view's scale differs from the one it was drawn at,
    // or after show has reset it. Otherwise it is only copied.
    const double scale = viewScale(*painter);
    if (scale != spriteScale_) {
        sprite_ = drawn(scale);
        spriteScale_ = scale;
    }
    // The origin is the text's top left, so the sprite goes at the box's top left, which lies
    // above and left of it by the halo plus one.
    drawCopied(*painter, sprite_, boundingRect().topLeft(), {0, 0});
}

} // namespace field
