// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/halo_text.h"

#include "views/field_look.h"
#include "views/tank_tint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace field {

namespace {

// The halo colour, converted once from the look's RGB value and shared by every call.
const QColor kHalo = views::qColor(views::kLabelHaloRgb);

} // namespace

QSizeF haloTextSize(const QFont &font, const std::vector<TextPart> &parts)
{
    const QFontMetricsF metrics(font);
    // The parts sit side by side with no gap, so the width is the sum of their advances. The
    // height is always one line of the font, even for an empty list, where the width stays 0.
    double width = 0;
    for (const TextPart &part : parts)
        width += metrics.horizontalAdvance(part.text);
    return {width, metrics.height()};
}

QRectF haloBox(QSizeF size)
{
    // The pen later stroked is 2 * kLabelHalo wide and centred on the outline, so it reaches
    // kLabelHalo beyond the text; one more pixel holds the antialiased edge. With a halo of 2, a
    // 30 by 14 text gives a box at (-3, -3), 36 by 20.
    return QRectF(QPointF(0, 0), size)
        .adjusted(-views::kLabelHalo - 1, -views::kLabelHalo - 1, views::kLabelHalo + 1,
                  views::kLabelHalo + 1);
}

QImage haloText(const QFont &font, const std::vector<TextPart> &parts, double scale)
{
    const QFontMetricsF metrics(font);
    const QRectF box = haloBox(haloTextSize(font, parts));
    // Rounded up so that the scaled box fits wholly: 36 by 20 at scale 1.5 gives 54 by 30, and a
    // width of 36.2 would give 55.
    QImage sprite(QSize(int(std::ceil(box.width() * scale)), int(std::ceil(box.height() * scale))),
                  QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    // Scaled first, so this translation is in field pixels and puts the box's negative top left at
    // the image's corner.
    painter.translate(-box.topLeft());
    // Every halo first, so that none covers a part before it.
    std::vector<QPainterPath> texts;
    double x = 0;
    for (const TextPart &part : parts) {
        QPainterPath text;
        // Each part starts where the advance of the one before it ended, on a shared baseline at
        // the font's ascent, just as haloTextSize measures them.
        text.addText(x, metrics.ascent(), font, part.text);
        texts.push_back(std::move(text));
        x += metrics.horizontalAdvance(part.text);
    }
    // Round joins keep the halo from spiking out at sharp corners of the glyphs.
    QPen halo(kHalo, 2 * views::kLabelHalo);
    halo.setJoinStyle(Qt::RoundJoin);
    for (const QPainterPath &text : texts)
        painter.strokePath(text, halo);
    // The fills go over all the halos, part by part and each in its own colour.
    for (std::size_t i = 0; i < parts.size(); ++i)
        painter.fillPath(texts[i], parts[i].colour);
    painter.end();
    // A copy, without the paint engine that an image keeps once painted on.
    return sprite.copy();
}

} // namespace field
