// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/hit_flash_item.h"

#include "field/field_scale.h"
#include "field/tank_pictures.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace field {

namespace {

constexpr double kOuterRadius = 20;
constexpr double kInnerRadius = 9;
constexpr double kCoreRadius = 5;
constexpr int kRays = 10;

QPolygonF burst()
{
    QPolygonF points;
    for (int corner = 0; corner < 2 * kRays; ++corner) {
        const double radius = corner % 2 == 0 ? kOuterRadius : kInnerRadius;
        const double angle = corner * std::numbers::pi / kRays;
        points << QPointF(radius * std::sin(angle), -radius * std::cos(angle));
    }
    return points;
}

const QPolygonF kBurst = burst();

} // namespace

HitFlashItem::HitFlashItem()
{
    // It never changes: drawn once, then only copied.
    setCacheMode(DeviceCoordinateCache);
}

void HitFlashItem::show(const game::HitEvent &hit)
{
    setPos(scenePoint(hit.where));
    const QColor colour = playerColour(hit.shooterColour);
    if (colour != colour_) {
        colour_ = colour;
        update();
    }
}

QRectF HitFlashItem::boundingRect() const
{
    return QRectF(-kOuterRadius - 1, -kOuterRadius - 1, 2 * kOuterRadius + 2, 2 * kOuterRadius + 2);
}

void HitFlashItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour_);
    painter->drawPolygon(kBurst);
    painter->setBrush(Qt::white);
    painter->drawEllipse(QPointF(0, 0), kCoreRadius, kCoreRadius);
}

} // namespace field
