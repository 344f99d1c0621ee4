// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/rotated_control.h"

#include "core/heading.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace window {

namespace {

// Room for antialiased edges outside the box.
constexpr int kEdgeMargin = 1;
// Far enough off the field to be out of sight, near enough to stay inside QRect's int range.
constexpr double kFarOff = 1e6;

} // namespace

RotatedControl::RotatedControl(QSizeF boxSize, QWidget *parent)
    : QWidget(parent)
    , boxSize_(boxSize)
{
    // Placed at once, so the widget covers the box at the default position (0, 0) and angle 0
    // before any setter runs.
    place();
}

void RotatedControl::setPosition(core::FieldPoint position)
{
    position_ = position;
    place();
}

void RotatedControl::setRotationAngle(float degrees)
{
    // Skipping a near-equal angle saves a new geometry and a repaint for dial noise that would not
    // visibly turn the box.
    if (!core::changesAngle(rotationAngle_, degrees))
        return;
    rotationAngle_ = degrees;
    place();
}

QRectF RotatedControl::turnedBounds() const
{
    const QPointF centre(position_.x + boxSize_.width() / 2, position_.y + boxSize_.height() / 2);
    // The three steps act on a point last to first: the box's centre goes to the origin, turns
    // there, then goes to its centre on the field. mapRect gives the axis-aligned bounds of the
    // turned box. For example, a 40x20 box at (0, 0) turned 90 degrees gives x 10 to 30 and y -10
    // to 30.
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(rotationAngle_);
    turn.translate(-boxSize_.width() / 2, -boxSize_.height() / 2);
    return turn.mapRect(QRectF(QPointF(0, 0), boxSize_));
}

void RotatedControl::place()
{
    const QRectF bounds = turnedBounds();
    // Clamping keeps the int casts defined for wild positions. floor and ceil round outwards, so a
    // fractional edge stays inside the widget.
    const auto pixel = [](double coordinate) { return std::clamp(coordinate, -kFarOff, kFarOff); };
    const int left = int(std::floor(pixel(bounds.left()))) - kEdgeMargin;
    const int top = int(std::floor(pixel(bounds.top()))) - kEdgeMargin;
    const int right = int(std::ceil(pixel(bounds.right()))) + kEdgeMargin;
    const int bottom = int(std::ceil(pixel(bounds.bottom()))) + kEdgeMargin;
    setGeometry(left, top, right - left, bottom - top);
    update();
}

void RotatedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // This is the same turn as turnedBounds, less the widget's own position, so field coordinates
    // become widget coordinates.
    painter.translate(position_.x - x() + boxSize_.width() / 2,
                      position_.y - y() + boxSize_.height() / 2);
    painter.rotate(rotationAngle_);
    painter.translate(-boxSize_.width() / 2, -boxSize_.height() / 2);
    paintBox(painter, QRectF(QPointF(0, 0), boxSize_));
}

} // namespace window
