// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "window/rotated_control.h"

#include <QPixmap>

namespace window {

// A picture drawn into its box scaled uniformly to fit, centred, smoothly.
class RotatedImage : public RotatedControl {
    Q_OBJECT

public:
    RotatedImage(const QPixmap &picture, QSizeF boxSize, QWidget *parent);

protected:
    void paintBox(QPainter &painter, const QRectF &box) override;

private:
    QPixmap picture_;
};

} // namespace window
