// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <functional>

namespace field {

// View pixels per scene unit of what `painter` draws; the view only scales.
double viewScale(const QPainter &painter);

// A picture in view pixels at `scale`, of what `draw` draws in scene units about (0, 0) within
// `reach` of it; its centre is (0, 0).
QImage deviceSprite(double scale, double reach, const std::function<void(QPainter &)> &draw);

// Where to copy a sprite as it is, without a transform, so that its point `spritePoint` (in view
// pixels) falls on the point `at` that `toView` maps into the view, to the nearest whole view
// pixel.
QPoint copiedAt(const QTransform &toView, QPointF at, QPointF spritePoint);

inline QPoint centredAt(const QTransform &toView, QPointF at, const QImage &sprite)
{
    return copiedAt(toView, at, {sprite.width() / 2.0, sprite.height() / 2.0});
}

} // namespace field
