// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "window/rotated_control.h"

#include <QColor>

namespace window {

// A filled ellipse inscribed in its box, with a 1-pixel black outline inside the box's edge.
class RotatedEllipse : public RotatedControl {
    Q_OBJECT

public:
    RotatedEllipse(QColor fill, QSizeF boxSize, QWidget *parent);

protected:
    void paintBox(QPainter &painter, const QRectF &box) override;

private:
    QColor fill_;
};

} // namespace window
