// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_sprites.h"

#include "field/device_sprite.h"
#include "game/shapes.h"
#include "views/field_look.h"

#include <QPolygonF>
#include <bit>
#include <cmath>
#include <numbers>

namespace field {

namespace {

// A look that no frame drew in this many is let go: a second or two of a busy field.
constexpr std::uint64_t kUnusedFrames = 64;

constexpr game::TurnedBox kTank = game::tankBox({0, 0}, 0);
const QRectF kTankBox(-kTank.width / 2, -kTank.height / 2, kTank.width, kTank.height);
constexpr game::TurnedBox kShell = game::shellBox({0, 0}, 0);
const QRectF kShellBox(-kShell.width / 2, -kShell.height / 2, kShell.width, kShell.height);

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

const QPolygonF kBurst = burst();

QColor colourOf(int colour)
{
    return colour == FieldSprites::kLeaver ? views::kLeaverGrey : views::playerColour(colour);
}

} // namespace

std::size_t FieldSprites::KeyHash::operator()(const Key &key) const
{
    // Fibonacci hashing of the angle's bits and the rest: a few instructions for each tank drawn.
    // Adding 0 makes -0 the +0 that it equals.
    const auto bits = std::bit_cast<std::uint64_t>(key.angle + 0.0) ^
                      (std::uint64_t(key.kind) << 8 | std::uint64_t(key.colour + 1));
    return std::size_t((bits * 0x9E3779B97F4A7C15u) >> 16);
}

double FieldSprites::reach(Kind kind)
{
    switch (kind) {
    case Kind::Tank:
        return views::kBoxReach;
    case Kind::Marker:
        return views::kMarkerRadius + 1;
    case Kind::SpawnRing:
        return views::kSpawnRingRadius + views::kSpawnRingWidth / 2 + 1;
    case Kind::HitRing:
        return views::kHitRingRadius + views::kHitRingWidth / 2 + 1;
    case Kind::Shell:
        // The client's marker turned about its box's centre.
        return std::hypot(kShellBox.width() / 2, kShellBox.height() / 2) + 1;
    case Kind::Burst:
        return views::kBurstOuterRadius + 1;
    }
    return 0;
}

void FieldSprites::startFrame(double scale)
{
    if (scale != scale_) {
        scale_ = scale;
        sprites_.clear();
    }
    if (++frame_ % kUnusedFrames == 0)
        std::erase_if(sprites_, [this](const auto &sprite) {
            return sprite.second.drawnIn + kUnusedFrames < frame_;
        });
}

template <typename Draw> const QImage &FieldSprites::look(const Key &key, const Draw &draw)
{
    auto [found, isNew] = sprites_.try_emplace(key);
    if (isNew)
        found->second.image = deviceSprite(scale_, reach(key.kind), draw);
    found->second.drawnIn = frame_;
    return found->second.image;
}

const QImage &FieldSprites::tank(int colour, double angle)
{
    return look({Kind::Tank, colour, angle}, [&](QPainter &painter) {
        const QImage &picture =
            colour == kLeaver ? pictures_.leaver(scale_) : pictures_.player(colour, scale_);
        // As the client draws it: scaled to fit the box, centred in it.
        QRectF fitted(QPointF(0, 0),
                      QSizeF(picture.size()).scaled(kTankBox.size(), Qt::KeepAspectRatio));
        fitted.moveCenter(kTankBox.center());
        painter.rotate(angle);
        // The picture is opaque to its square edge, white on the field's light grey: smoothed
        // edges would not show.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawImage(fitted, picture);
    });
}

const QImage &FieldSprites::marker(int colour)
{
    return look({Kind::Marker, colour, 0}, [&](QPainter &painter) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(colourOf(colour));
        painter.drawEllipse(QPointF(0, 0), views::kMarkerRadius - 0.5, views::kMarkerRadius - 0.5);
    });
}

const QImage &FieldSprites::spawnRing(int colour)
{
    return look({Kind::SpawnRing, colour, 0}, [&](QPainter &painter) {
        QColor faint = colourOf(colour);
        faint.setAlpha(views::kSpawnRingAlpha);
        painter.setPen(QPen(faint, views::kSpawnRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(0, 0), views::kSpawnRingRadius, views::kSpawnRingRadius);
    });
}

const QImage &FieldSprites::hitRing()
{
    return look({Kind::HitRing, 0, 0}, [&](QPainter &painter) {
        painter.setPen(QPen(Qt::black, views::kHitRingWidth, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(0, 0), views::kHitRingRadius, views::kHitRingRadius);
    });
}

const QImage &FieldSprites::shell(int colour, double angle)
{
    // The client's marker: an ellipse in its box, turned about the box's centre.
    return look({Kind::Shell, colour, angle}, [&](QPainter &painter) {
        painter.rotate(angle);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(colourOf(colour));
        // As the client's: the outline's centre line half a pixel inside the box.
        painter.drawEllipse(kShellBox.adjusted(0.5, 0.5, -0.5, -0.5));
    });
}

const QImage &FieldSprites::burst(int colour)
{
    return look({Kind::Burst, colour, 0}, [&](QPainter &painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(colour));
        painter.drawPolygon(kBurst);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(0, 0), views::kBurstCoreRadius, views::kBurstCoreRadius);
    });
}

} // namespace field
