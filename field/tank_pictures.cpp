// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/tank_pictures.h"

#include "core/field_geometry.h"
#include "game/palette.h"

#include <cmath>

namespace field {

// Tints the player colours in index order and then the leavers' grey, so tinted_ holds
// kPlayerColours.size() + 1 pictures with the grey always last.
TankPictures::TankPictures()
{
    const QImage picture = views::tankPicture();
    for (int colour = 0; colour < int(game::kPlayerColours.size()); ++colour)
        tinted_.push_back(views::tinted(picture, views::playerColour(colour)));
    tinted_.push_back(views::tinted(picture, views::kLeaverGrey));
}

// The reference stays valid only until a call with another scale, which rebuilds scaled_; an index
// past the grey throws std::out_of_range from at().
const QImage &TankPictures::player(int colour, double scale) const
{
    scaleTo(scale);
    return scaled_.at(static_cast<std::size_t>(colour));
}

const QImage &TankPictures::leaver(double scale) const
{
    scaleTo(scale);
    return scaled_.back();
}

void TankPictures::scaleTo(double scale) const
{
    // An exact comparison: any change of scale, however small, rescales every picture.
    if (scale == scale_)
        return;
    scale_ = scale;
    scaled_.clear();
    const QSizeF box(core::kTankBox.width * scale, core::kTankBox.height * scale);
    for (const QImage &picture : tinted_) {
        // Fits the box keeping the picture's shape, e.g. 60 x 40 into 45 x 45 gives 45 x 30; ceil
        // turns a fraction such as 22.5 into 23.
        const QSizeF fitted = QSizeF(picture.size()).scaled(box, Qt::KeepAspectRatio);
        scaled_.push_back(picture.scaled(int(std::ceil(fitted.width())),
                                         int(std::ceil(fitted.height())), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation));
    }
}

} // namespace field
