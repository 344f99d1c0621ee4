// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/arc_dial.h"

#include "core/heading.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace window {

namespace {

// The face sits 4 pixels inside the smaller half-side; the mark is a dot of radius 4 whose centre
// is 11 pixels in from the face's edge.
constexpr double kFaceMargin = 4.0;
constexpr double kMarkRadius = 4.0;
constexpr double kMarkInset = 11.0;

} // namespace

ArcDial::ArcDial(QWidget *parent)
    : QWidget(parent)
{
    // No focus, so no key press ever reaches the dial.
    setFocusPolicy(Qt::NoFocus);
}

double ArcDial::bearing() const
{
    return core::headingFromDialValue(value());
}

void ArcDial::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // For a 100 by 80 widget the radius is 40 - 4 = 36, and the mark's reach below is 36 - 11 =
    // 25.
    const double radius = std::min(width(), height()) / 2.0 - kFaceMargin;

    painter.setPen(QPen(palette().color(QPalette::Mid), 1.0));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawEllipse(centre, radius, radius);

    // The value counts counter-clockwise from up.
    const double turn = value() * std::numbers::pi / 180.0;
    const double reach = radius - kMarkInset;
    // Screen y grows downward, so -cos points up; a value of 90 gives (-reach, 0), left of centre,
    // a quarter-turn counter-clockwise from up.
    const QPointF mark = centre + QPointF(-std::sin(turn) * reach, -std::cos(turn) * reach);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawEllipse(mark, kMarkRadius, kMarkRadius);
}

void ArcDial::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Ignoring lets presses of other buttons go on to the parent.
        event->ignore();
        return;
    }
    // Qt's implicit grab sends every pointer event to the dial until the release.
    drag_.press();
}

void ArcDial::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF offset = event->position() - QRectF(rect()).center();
    // move reports false when the value did not change, and then there is no repaint, announcement
    // or signal.
    if (!drag_.move(offset.x(), offset.y()))
        return;
    update();
    // Assistive technology is told the bearing, clockwise, not the counter-clockwise value.
    QAccessibleValueChangeEvent announcement(this, bearing());
    QAccessible::updateAccessibility(&announcement);
    emit changed();
}

void ArcDial::mouseReleaseEvent(QMouseEvent *event)
{
    // release decides whether the ended drag warrants one more signal.
    if (event->button() == Qt::LeftButton && drag_.release())
        emit changed();
}

} // namespace window
