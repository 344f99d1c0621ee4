// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/rotated_image.h"

#include <QPainter>

namespace window {

RotatedImage::RotatedImage(const QPixmap &picture, QSizeF boxSize, QWidget *parent)
    : RotatedControl(boxSize, parent)
    , picture_(picture)
{
}

void RotatedImage::paintBox(QPainter &painter, const QRectF &box)
{
    // The largest size with the picture's aspect ratio that fits the box. For example, 100x50 in a
    // 40x40 box gives 40x20, centred at y 10 to 30.
    QRectF fitted(QPointF(0, 0), QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatio));
    fitted.moveCenter(box.center());
    painter.drawPixmap(fitted, picture_, QRectF(picture_.rect()));
}

} // namespace window
