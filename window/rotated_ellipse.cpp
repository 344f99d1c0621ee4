// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/rotated_ellipse.h"

#include <QPainter>

namespace window {

RotatedEllipse::RotatedEllipse(QColor fill, QSizeF boxSize, QWidget *parent)
    : RotatedControl(boxSize, parent)
    , fill_(fill)
{
}

void RotatedEllipse::paintBox(QPainter &painter, const QRectF &box)
{
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(fill_);
    // The outline's centre line lies half a pixel inside the box, so the whole stroke stays in it.
    painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace window
