// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/field_labels.h"
#include "field/field_sprites.h"
#include "views/game_views.h"

#include <QGraphicsItem>
#include <QPointF>
#include <vector>

namespace field {

// Everything that moves on the field, drawn in one pass from the game's views, in the order they
// stack: each player's tank, the client's tank picture in their colour turned as the client turns
// it (or, while it is off the field, a small mark at the nearest point of the edge), with a faint
// ring in its first seconds and a dashed one while it has just been hit; then the shells, the
// client's marker in the player's colour; then each recent hit's burst in the shooter's colour;
// and over them all the players' numbers. Each is a picture shared by all that look alike,
// copied without a transform.
class FieldItem : public QGraphicsItem {
public:
    void show(const views::GameViews &views);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // Where each is drawn, in field pixels, and how it looks.
    struct Tank {
        QPointF at;
        int colour;
        double angle;
        bool connected;
        bool onField;
        bool recentlyHit;
        bool spawnProtected;

        bool operator==(const Tank &) const = default;
    };
    struct Shell {
        QPointF at;
        int colour;
        double angle;

        bool operator==(const Shell &) const = default;
    };
    struct Hit {
        QPointF at;
        int shooterColour;

        bool operator==(const Hit &) const = default;
    };

    std::vector<Tank> tanks_;
    std::vector<Shell> shells_;
    std::vector<Hit> hits_;
    FieldLabels labels_;
    FieldSprites sprites_;
};

} // namespace field
