// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/tank_item.h"

#include "field/display_text.h"
#include "field/field_look.h"
#include "field/field_scale.h"
#include "field/tank_pictures.h"
#include "game/field_edge.h"
#include "game/shapes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace field {

namespace {

// The tank's box about its centre, in field pixels.
constexpr game::TurnedBox kTank = game::tankBox({0, 0}, 0);
const QRectF kBox(-kTank.width / 2, -kTank.height / 2, kTank.width, kTank.height);
constexpr double kReach = kHitRingRadius + kHitRingWidth;

} // namespace

TankItem::TankItem(const TankPictures &pictures)
    : pictures_(pictures)
{
    font_.setPixelSize(int(kLabelSize));
    // A turned picture costs far more to draw than a copy of it: drawn again only when its look
    // or the view's scale changes, moved as it is.
    setCacheMode(DeviceCoordinateCache);
}

void TankItem::show(const game::TankView &tank)
{
    const game::Point centre = game::centreOf(game::tankBox(tank.pose.topLeft, tank.pose.angle));
    const QPointF at = scenePoint(tank.onField ? centre : game::nearestFieldPoint(centre));
    setPos(at);

    if (tank.playerNumber != playerNumber_) {
        playerNumber_ = tank.playerNumber;
        elidedNumber_ = QFontMetricsF(font_).elidedText(displayText(playerNumber_), Qt::ElideRight,
                                                        kLongestLabel);
    }
    const Look look{elidedNumber_, tank.colour,      tank.pose.angle,           tank.connected,
                    tank.onField,  tank.recentlyHit, at.x() > kLabelsTurnLeftAt};
    if (look == look_)
        return;
    if (look.label != look_.label || look.onField != look_.onField ||
        look.labelOnTheLeft != look_.labelOnTheLeft) {
        prepareGeometryChange();
        look_ = look;
        placeLabel();
    } else {
        look_ = look;
    }
    update();
}

void TankItem::placeLabel()
{
    const QFontMetricsF metrics(font_);
    const double gap = (look_.onField ? kBoxReach : kMarkerRadius) + kLabelGap;
    const double width = metrics.horizontalAdvance(look_.label);
    const double left = look_.labelOnTheLeft ? -gap - width : gap;
    labelBox_ = QRectF(left, -metrics.height() / 2, width, metrics.height());
}

QRectF TankItem::boundingRect() const
{
    const double reach = look_.onField ? kReach : kMarkerRadius + 1;
    return QRectF(-reach, -reach, 2 * reach, 2 * reach).united(labelBox_);
}

void TankItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QColor colour = look_.connected ? playerColour(look_.colour) : kLeaverGrey;
    if (look_.onField) {
        const QPixmap &picture =
            look_.connected ? pictures_.player(look_.colour) : pictures_.leaver();
        // As the client draws it: scaled to fit the box, centred in it.
        QRectF fitted(QPointF(0, 0),
                      QSizeF(picture.size()).scaled(kBox.size(), Qt::KeepAspectRatio));
        fitted.moveCenter(kBox.center());
        painter->save();
        painter->rotate(look_.angle);
        painter->drawPixmap(fitted, picture, QRectF(picture.rect()));
        painter->restore();
        if (look_.recentlyHit) {
            painter->setPen(QPen(Qt::black, kHitRingWidth, Qt::DashLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(QPointF(0, 0), kHitRingRadius, kHitRingRadius);
        }
    } else {
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(colour);
        painter->drawEllipse(QPointF(0, 0), kMarkerRadius - 0.5, kMarkerRadius - 0.5);
    }
    painter->setFont(font_);
    painter->setPen(colour);
    painter->drawText(labelBox_, Qt::AlignLeft | Qt::AlignVCenter, look_.label);
}

} // namespace field
