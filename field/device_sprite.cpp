// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/device_sprite.h"

#include <cmath>

namespace field {

double viewScale(const QPainter &painter)
{
    return painter.worldTransform().m11();
}

QImage deviceSprite(double scale, double reach, const std::function<void(QPainter &)> &draw)
{
    // Even, so that the centre falls between pixels, as it does for the client's 30 x 30 box.
    const int side = 2 * int(std::ceil(reach * scale));
    QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    painter.translate(side / 2.0, side / 2.0);
    painter.scale(scale, scale);
    draw(painter);
    painter.end();
    // A copy, without the paint engine that an image keeps once painted on: some 40 kB each.
    return sprite.copy();
}

QPoint copiedAt(const QTransform &toView, QPointF at, QPointF spritePoint)
{
    const QPointF topLeft = toView.map(at) - spritePoint;
    return {int(std::lround(topLeft.x())), int(std::lround(topLeft.y()))};
}

} // namespace field
