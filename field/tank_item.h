// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"

#include <QGraphicsItem>
#include <QImage>
#include <QString>
#include <optional>
#include <string>

namespace field {

class LabelItem;
class TankPictures;

// One player's tank: the tinted tank picture in the client's 30 x 30 box, turned clockwise about
// the box's centre, with a ring while it has just been hit, and the player number beside it in a
// label of its own, which the scene places over everything else. While the tank is off the field,
// a small marker at the nearest point of the edge stands in for it.
class TankItem : public QGraphicsItem {
public:
    // The label is the tank's: added to the tank's scene with it and deleted with it.
    TankItem(const TankPictures &pictures, LabelItem *label);
    ~TankItem() override;

    void show(const game::TankView &tank);
    // Where the label goes when nothing is in its way, in field pixels.
    QRectF labelBox() const;
    void placeLabel(QPointF topLeft);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct Look {
        int colour;
        double angle;
        bool connected;
        bool onField;
        bool recentlyHit;
        bool spawnProtected;

        bool operator==(const Look &) const = default;
    };

    static double reachOf(const Look &look);
    void drawLook(QPainter &painter, double scale) const;

    const TankPictures &pictures_;
    LabelItem *label_;
    std::optional<std::string> playerNumber_;
    QString labelText_;
    Look look_{};
    // The look drawn in view pixels at spriteScale_: turned once for each angle, then only copied.
    QImage sprite_;
    double spriteScale_ = 0;
};

} // namespace field
