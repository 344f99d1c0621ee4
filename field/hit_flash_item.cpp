// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/hit_flash_item.h"

#include "field/field_scale.h"
#include "field/tank_pictures.h"
#include "game/field_edge.h"
#include "views/field_look.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace field {

namespace {

// A star of kBurstRays points: even corners at the outer radius and odd corners at the inner, each
// pi / kBurstRays apart, going clockwise from straight up because y grows downward. With 8 rays
// that gives 16 corners, 22.5 degrees apart.
QPolygonF burst()
{
    QPolygonF points;
    for (int corner = 0; corner < 2 * views::kBurstRays; ++corner) {
        const double radius = corner % 2 == 0 ? views::kBurstOuterRadius : views::kBurstInnerRadius;
        const double angle = corner * std::numbers::pi / views::kBurstRays;
        points << QPointF(radius * std::sin(angle), -radius * std::cos(angle));
    }
    return points;
}

// Built once and shared by every flash, which only moves it with its own position.
const QPolygonF kBurst = burst();

} // namespace

HitFlashItem::HitFlashItem()
{
    // It never changes: drawn once, then only copied.
    setCacheMode(DeviceCoordinateCache);
}

void HitFlashItem::show(const game::HitEvent &hit)
{
    // The item's origin is the burst's centre, set to the field point that game::nearestFieldPoint
    // gives for the hit.
    setPos(scenePoint(game::nearestFieldPoint(hit.where)));
    const QColor colour = views::playerColour(hit.shooterColour);
    // Only a change of colour repaints. A move alone reuses the device cache.
    if (colour != colour_) {
        colour_ = colour;
        update();
    }
}

QRectF HitFlashItem::boundingRect() const
{
    // The outer radius plus one pixel for the antialiased edge, on each side of the origin.
    return QRectF(-views::kBurstOuterRadius - 1, -views::kBurstOuterRadius - 1,
                  2 * views::kBurstOuterRadius + 2, 2 * views::kBurstOuterRadius + 2);
}

void HitFlashItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour_);
    painter->drawPolygon(kBurst);
    // The white core is drawn after the burst, so it lies on top of it.
    painter->setBrush(Qt::white);
    painter->drawEllipse(QPointF(0, 0), views::kBurstCoreRadius, views::kBurstCoreRadius);
}

} // namespace field
