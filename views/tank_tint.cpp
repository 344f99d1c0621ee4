// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/tank_tint.h"

#include "game/palette.h"

#include <algorithm>

namespace views {

namespace {

// The picture's red is (237, 28, 36); its other colours are black and white, which have no red
// cast at all.
bool isRed(QRgb pixel)
{
    return qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 100;
}

} // namespace

QColor qColor(core::Rgb rgb)
{
    return {rgb.red, rgb.green, rgb.blue};
}

QColor playerColour(int colour)
{
    return qColor(game::kPlayerColours.at(static_cast<std::size_t>(colour)));
}

QImage tankPicture()
{
    return QImage(QStringLiteral(":/assets/tank.png"));
}

QImage tinted(const QImage &picture, QColor colour)
{
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::replace_if(line, line + image.width(), isRed, colour.rgb());
    }
    return image;
}

} // namespace views
