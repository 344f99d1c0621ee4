// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/tank_item.h"

#include "field/device_sprite.h"
#include "field/field_scale.h"
#include "field/label_item.h"
#include "field/tank_pictures.h"
#include "game/field_edge.h"
#include "game/shapes.h"
#include "views/display_text.h"
#include "views/field_look.h"

#include <QGraphicsScene>
#include <QPainter>
#include <algorithm>

namespace field {

namespace {

// The tank's box about its centre, in field pixels.
constexpr game::TurnedBox kTank = game::tankBox({0, 0}, 0);
// The box is centred on the origin, so the item's position is the tank's centre and the picture
// turns about it.
const QRectF kBox(-kTank.width / 2, -kTank.height / 2, kTank.width, kTank.height);
// How far the outer edge of the larger ring reaches from the centre, with a pixel to spare.
constexpr double kRingReach = std::max(views::kHitRingRadius + views::kHitRingWidth / 2,
                                       views::kSpawnRingRadius + views::kSpawnRingWidth / 2) +
                              1;

} // namespace

TankItem::TankItem(const TankPictures &pictures, LabelItem *label)
    : pictures_(pictures)
    , label_(label)
{
}

TankItem::~TankItem()
{
    // The label is a separate item in the scene, not a child of this one, so the tank deletes it
    // itself.
    delete label_;
}

void TankItem::show(const game::TankView &tank)
{
    const game::Point centre = game::centreOf(game::tankBox(tank.pose.topLeft, tank.pose.angle));
    // A tank off the field sits at the nearest point of the field, so its marker stays at the
    // edge.
    setPos(scenePoint(tank.onField ? centre : game::nearestFieldPoint(centre)));
    // The label joins the scene on the first show after the tank is in one.
    if (!label_->scene() && scene())
        scene()->addItem(label_);

    const Look look{tank.colour,  tank.pose.angle,  tank.connected,
                    tank.onField, tank.recentlyHit, tank.spawnProtected};
    // The label's text is made again only when the player's number changes.
    if (tank.playerNumber != playerNumber_) {
        playerNumber_ = tank.playerNumber;
        labelText_ = views::displayText(tank.playerNumber);
    }
    // The label is shown on every call, in the player's colour or grey once the player has left.
    label_->show(labelText_,
                 look.connected ? views::playerColour(look.colour) : views::kLeaverGrey);
    // An unchanged look keeps the sprite and asks for no repaint.
    if (look == look_)
        return;
    // Qt must be told before the bounding box changes, and it changes only when the reach does.
    if (reachOf(look) != reachOf(look_))
        prepareGeometryChange();
    look_ = look;
    // Clearing the scale makes the next paint draw the sprite afresh in the new look.
    spriteScale_ = 0;
    update();
}

QRectF TankItem::labelBox() const
{
    // The label clears the tank's box on the field or the marker off it, then keeps the label gap.
    const double gap = (look_.onField ? views::kBoxReach : views::kMarkerRadius) + views::kLabelGap;
    const QSizeF size = label_->size();
    // A label goes to the right of the tank unless the tank is past the turning point, then to its
    // left, centred on the tank's height: a 40 by 12 label with a gap of 30 starts 30 right of the
    // centre and 6 above it.
    const double left = pos().x() > views::kLabelsTurnLeftAt ? -gap - size.width() : gap;
    return QRectF(pos() + QPointF(left, -size.height() / 2), size);
}

void TankItem::placeLabel(QPointF topLeft)
{
    label_->setPos(topLeft);
}

double TankItem::reachOf(const Look &look)
{
    // The marker's one-pixel outline is drawn half a pixel inside its radius, so its outer edge is
    // at the radius; one pixel more spares it.
    if (!look.onField)
        return views::kMarkerRadius + 1;
    return look.recentlyHit || look.spawnProtected ? kRingReach : views::kBoxReach;
}

QRectF TankItem::boundingRect() const
{
    const double reach = reachOf(look_);
    return QRectF(-reach, -reach, 2 * reach, 2 * reach);
}

void TankItem::drawLook(QPainter &painter, double scale) const
{
    if (!look_.onField) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(look_.connected ? views::playerColour(look_.colour) : views::kLeaverGrey);
        // Half a pixel in, so that the outline's outer edge lies on the marker's radius.
        painter.drawEllipse(QPointF(0, 0), views::kMarkerRadius - 0.5, views::kMarkerRadius - 0.5);
        return;
    }
    const QImage &picture =
        look_.connected ? pictures_.player(look_.colour, scale) : pictures_.leaver(scale);
    // As the client draws it: scaled to fit the box, centred in it.
    QRectF fitted(QPointF(0, 0), QSizeF(picture.size()).scaled(kBox.size(), Qt::KeepAspectRatio));
    fitted.moveCenter(kBox.center());
    painter.save();
    // Only the picture turns with the tank; the state is restored before the rings, which are
    // round.
    painter.rotate(look_.angle);
    // The picture is opaque to its square edge, white on the field's light grey: smoothed edges
    // would not show, and would cost a hand-off to Qt's painting threads for every tank drawn.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(fitted, picture);
    painter.restore();
    if (look_.spawnProtected) {
        QColor faint = views::playerColour(look_.colour);
        faint.setAlpha(views::kSpawnRingAlpha);
        painter.setPen(QPen(faint, views::kSpawnRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(0, 0), views::kSpawnRingRadius, views::kSpawnRingRadius);
    }
    // The dashed ring of a recent hit goes over the spawn ring when both show.
    if (look_.recentlyHit) {
        painter.setPen(QPen(Qt::black, views::kHitRingWidth, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(0, 0), views::kHitRingRadius, views::kHitRingRadius);
    }
}

void TankItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double scale = viewScale(*painter);
    // The sprite is drawn at the view's own scale and kept until that scale or the look changes,
    // so a tank that only moves is not drawn again.
    if (scale != spriteScale_) {
        sprite_ =
            deviceSprite(scale, reachOf(look_), [&](QPainter &sprite) { drawLook(sprite, scale); });
        spriteScale_ = scale;
    }
    // The cached sprite is drawn about the item's origin, the tank's centre.
    drawCentred(*painter, sprite_);
}

} // namespace field
