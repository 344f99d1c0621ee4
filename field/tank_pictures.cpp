// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/tank_pictures.h"

#include "game/palette.h"

namespace field {

TankPictures::TankPictures()
{
    const QImage picture = tankPicture();
    for (int colour = 0; colour < int(game::kPlayerColours.size()); ++colour)
        players_.push_back(QPixmap::fromImage(tinted(picture, playerColour(colour))));
    leaver_ = QPixmap::fromImage(tinted(picture, kLeaverGrey));
}

const QPixmap &TankPictures::player(int colour) const
{
    return players_.at(static_cast<std::size_t>(colour));
}

} // namespace field
