// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"

#include <QFont>
#include <QGraphicsItem>
#include <QString>
#include <string>

namespace field {

class TankPictures;

// One player's tank: the tinted tank picture in the client's 30 x 30 box, turned clockwise about
// the box's centre, with the player number beside it and a ring while it has just been hit. While
// the tank is off the field, a small marker at the nearest point of the edge stands in for it.
class TankItem : public QGraphicsItem {
public:
    explicit TankItem(const TankPictures &pictures);

    void show(const game::TankView &tank);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct Look {
        QString label;
        int colour;
        double angle;
        bool connected;
        bool onField;
        bool recentlyHit;
        bool labelOnTheLeft;

        bool operator==(const Look &) const = default;
    };

    void placeLabel();

    const TankPictures &pictures_;
    QFont font_;
    std::string playerNumber_;
    QString elidedNumber_;
    Look look_{};
    QRectF labelBox_;
};

} // namespace field
