// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/tank_pictures.h"

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <unordered_map>

namespace field {

// What the field is drawn from, in view pixels at the view's scale, each centred on its point:
// every look (the tank picture in a colour at an angle, a shell, the mark of a tank off the field,
// the rings about a tank, a hit's burst) drawn once and shared by all that show it, then only
// copied. A look that no frame has drawn for a while is let go, so that the many angles of a long
// game do not pile up: what is kept is about what one frame shows.
class FieldSprites {
public:
    // In place of a colour: the leavers' grey.
    static constexpr int kLeaver = -1;

    enum class Kind : std::uint8_t { Tank, Marker, SpawnRing, HitRing, Shell, Burst };
    // How far a look's picture reaches from its point, in field pixels, whatever its colour and
    // angle.
    static double reach(Kind kind);

    // Before each frame; at another scale every look is drawn anew.
    void startFrame(double scale);

    // `colour` indexes kPlayerColours, or is kLeaver where the look has the leavers' grey.
    const QImage &tank(int colour, double angle);
    const QImage &marker(int colour);
    const QImage &spawnRing(int colour);
    const QImage &hitRing();
    const QImage &shell(int colour, double angle);
    const QImage &burst(int colour);

private:
    struct Key {
        Kind kind;
        int colour;
        double angle;

        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key &key) const;
    };
    struct Sprite {
        QImage image;
        std::uint64_t drawnIn = 0;
    };

    // The look's picture, drawn by `draw` only the first time.
    template <typename Draw> const QImage &look(const Key &key, const Draw &draw);

    TankPictures pictures_;
    double scale_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<Key, Sprite, KeyHash> sprites_;
};

} // namespace field
