// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/tank_pictures.h"

#include "game/palette.h"

#include <QImage>
#include <algorithm>

namespace field {

namespace {

// The picture's red is (237, 28, 36); its other colours are black and white, which have no red
// cast at all.
bool isRed(QRgb pixel)
{
    return qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 100;
}

QPixmap tinted(const QImage &picture, QColor colour)
{
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::replace_if(line, line + image.width(), isRed, colour.rgb());
    }
    return QPixmap::fromImage(image);
}

} // namespace

QColor playerColour(int colour)
{
    const core::Rgb rgb = game::kPlayerColours.at(static_cast<std::size_t>(colour));
    return {rgb.red, rgb.green, rgb.blue};
}

TankPictures::TankPictures()
{
    const QImage picture(QStringLiteral(":/assets/tank.png"));
    for (int colour = 0; colour < int(game::kPlayerColours.size()); ++colour)
        players_.push_back(tinted(picture, playerColour(colour)));
    leaver_ = tinted(picture, kLeaverGrey);
}

const QPixmap &TankPictures::player(int colour) const
{
    return players_.at(static_cast<std::size_t>(colour));
}

} // namespace field
