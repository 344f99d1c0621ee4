// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/tank_sheet.h"

#include "game/palette.h"
#include "views/tank_tint.h"

#include <QBuffer>
#include <QPainter>
#include <vector>

namespace web {

TankSheet tankSheet()
{
    const QImage picture = views::tankPicture();
    // One colour for each palette entry in its order, then the leavers' grey last, so cell n is
    // colour n. For a 32-pixel-wide picture and eight colours the sheet has nine cells, 288 pixels
    // wide.
    std::vector<QColor> colours;
    for (int colour = 0; colour < int(game::kPlayerColours.size()); ++colour)
        colours.push_back(views::playerColour(colour));
    colours.push_back(views::kLeaverGrey);

    QImage sheet(picture.width() * int(colours.size()), picture.height(), QImage::Format_RGB32);
    QPainter painter(&sheet);
    for (std::size_t cell = 0; cell < colours.size(); ++cell)
        painter.drawImage(int(cell) * picture.width(), 0, views::tinted(picture, colours[cell]));
    // The painter must finish before the image is saved, or the PNG may lack its last drawing.
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return {png, picture.size()};
}

} // namespace web
