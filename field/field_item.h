// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/field_labels.h"
#include "field/field_sprites.h"
#include "views/game_views.h"

#include <QGraphicsItem>
#include <QPointF>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace field {

// Everything that moves on the field, drawn in one pass from the game's views, in the order they
// stack: each player's tank, the client's tank picture in their colour turned as the client turns
// it (or, while it is off the field, a small mark at the nearest point of the edge), with a faint
// ring in its first seconds and a dashed one while it has just been hit; then the shells, the
// client's marker in the player's colour; then each recent hit's burst in the shooter's colour;
// and over them all the players' numbers, and who hit whom beside the bursts that a replay jumped
// to. A player who has left is grey, their shell too. Each is a picture shared by all that look
// alike, copied without a transform.
class FieldItem : public QGraphicsItem {
public:
    FieldItem();

    void show(const views::GameViews &views);
    // The newest hits that the next views show are named beside their bursts for as long as they
    // show: a replay has just jumped to them.
    void nameTheNextHits() { nameTheNextHits_ = true; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // Where each is drawn, in field pixels, and how it looks.
    struct Tank {
        game::ConnectionId id;
        QPointF at;
        int colour;
        double angle;
        bool connected;
        bool onField;
        bool recentlyHit;
        bool spawnProtected;
        // What its label says.
        std::string number;
        std::size_t sharedBy;

        bool operator==(const Tank &) const = default;
    };
    struct Shell {
        game::ConnectionId id;
        QPointF at;
        // Or FieldSprites::kLeaver.
        int colour;
        double angle;

        bool operator==(const Shell &) const = default;
    };
    struct Hit {
        QPointF at;
        int shooterColour;
        std::uint64_t sequence;

        bool operator==(const Hit &) const = default;
    };
    struct HitName {
        std::uint64_t sequence;
        std::vector<TextPart> text;
        QSizeF size;
        QPointF topLeft;
        QImage sprite;
        double spriteScale = 0;
    };

    void showSharedNumbers(const std::vector<views::SharedNumber> &shared);
    // Adds to `changed` the places of the names that came or went.
    void nameHits(const std::vector<game::HitEvent> &hits, std::vector<QRectF> &changed);
    static QRectF placeOf(const HitName &name);

    // Asks each view to repaint the places that changed, in field pixels, or all of the field
    // when they cover most of it.
    void updatePlaces(const std::vector<QRectF> &changed);

    std::vector<Tank> tanks_;
    std::vector<Shell> shells_;
    std::vector<Hit> hits_;
    FieldLabels labels_;
    FieldSprites sprites_;
    QFont hitNameFont_;
    std::vector<HitName> hitNames_;
    bool nameTheNextHits_ = false;
    std::vector<views::SharedNumber> sharedNumbers_;
    std::unordered_map<game::ConnectionId, std::size_t> sharedBy_;
    // The players who have left, sorted, which every frame looks their shells up in.
    std::vector<game::ConnectionId> leavers_;
};

} // namespace field
