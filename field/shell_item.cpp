// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/shell_item.h"

#include "field/field_scale.h"
#include "field/tank_pictures.h"
#include "game/shapes.h"

#include <QPainter>

namespace field {

namespace {

constexpr game::TurnedBox kMarker = game::shellBox({0, 0}, 0);
const QRectF kBox(-kMarker.width / 2, -kMarker.height / 2, kMarker.width, kMarker.height);

} // namespace

ShellItem::ShellItem()
{
    // Its look changes once a flight, its place every second.
    setCacheMode(DeviceCoordinateCache);
}

void ShellItem::show(const game::ShellView &shell)
{
    setPos(scenePoint(game::centreOf(game::shellBox(shell.pose.topLeft, shell.pose.angle))));
    setRotation(shell.pose.angle);
    if (shell.colour != colour_) {
        colour_ = shell.colour;
        update();
    }
}

QRectF ShellItem::boundingRect() const
{
    return kBox.adjusted(-1, -1, 1, 1);
}

void ShellItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(views::playerColour(colour_));
    // As the client's: the outline's centre line half a pixel inside the box.
    painter->drawEllipse(kBox.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace field
