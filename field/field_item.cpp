// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_item.h"

#include "core/field_geometry.h"
#include "field/device_sprite.h"
#include "field/field_scale.h"
#include "game/field_edge.h"
#include "game/shapes.h"

namespace field {

namespace {

// Beyond the field's edge, what is drawn there reaches no further than a label beside a mark.
constexpr double kReachBeyondTheEdge =
    views::kLongestLabel + 2 * views::kMarkerRadius + views::kLabelGap + 2;

} // namespace

void FieldItem::show(const views::GameViews &views)
{
    std::vector<Tank> tanks;
    tanks.reserve(views.tanks.size());
    std::vector<QPointF> at;
    at.reserve(views.tanks.size());
    for (const game::TankView &tank : views.tanks) {
        const game::Point centre =
            game::centreOf(game::tankBox(tank.pose.topLeft, tank.pose.angle));
        at.push_back(scenePoint(tank.onField ? centre : game::nearestFieldPoint(centre)));
        tanks.push_back({at.back(), tank.colour, tank.pose.angle, tank.connected, tank.onField,
                         tank.recentlyHit, tank.spawnProtected});
    }
    std::vector<Shell> shells;
    shells.reserve(views.shells.size());
    for (const game::ShellView &shell : views.shells)
        shells.push_back(
            {scenePoint(game::centreOf(game::shellBox(shell.pose.topLeft, shell.pose.angle))),
             shell.colour, shell.pose.angle});
    std::vector<Hit> hits;
    hits.reserve(views.hits.size());
    for (const game::HitEvent &hit : views.hits)
        hits.push_back({scenePoint(game::nearestFieldPoint(hit.where)), hit.shooterColour});

    // A refresh in which nothing on the field changed draws nothing again.
    if (tanks == tanks_ && shells == shells_ && hits == hits_)
        return;
    tanks_ = std::move(tanks);
    shells_ = std::move(shells);
    hits_ = std::move(hits);
    labels_.show(views.tanks, at);
    update();
}

QRectF FieldItem::boundingRect() const
{
    return QRectF(0, 0, core::kFieldWidth, core::kFieldHeight)
        .adjusted(-kReachBeyondTheEdge, -kReachBeyondTheEdge, kReachBeyondTheEdge,
                  kReachBeyondTheEdge);
}

void FieldItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double scale = viewScale(*painter);
    sprites_.startFrame(scale);
    const QTransform toView = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    const auto put = [&](QPointF at, const QImage &sprite) {
        painter->drawImage(centredAt(toView, at, sprite), sprite);
    };
    for (const Tank &tank : tanks_) {
        const int colour = tank.connected ? tank.colour : FieldSprites::kLeaver;
        if (!tank.onField) {
            put(tank.at, sprites_.marker(colour));
            continue;
        }
        put(tank.at, sprites_.tank(colour, tank.angle));
        if (tank.spawnProtected)
            put(tank.at, sprites_.spawnRing(tank.colour));
        if (tank.recentlyHit)
            put(tank.at, sprites_.hitRing());
    }
    for (const Shell &shell : shells_)
        put(shell.at, sprites_.shell(shell.colour, shell.angle));
    for (const Hit &hit : hits_)
        put(hit.at, sprites_.burst(hit.shooterColour));
    labels_.paint(*painter, toView, scale);
    painter->setWorldTransform(toView);
}

} // namespace field
