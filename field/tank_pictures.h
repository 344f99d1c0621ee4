// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/tank_tint.h"

#include <QImage>
#include <vector>

namespace field {

// The client's tank picture in every player colour and in the leavers' grey, each tinted once,
// when made, and scaled down to the view's size of the tank's box once for each scale: a smooth
// scaling of the whole picture for every tank drawn would cost more than the rest of the frame.
class TankPictures {
public:
    TankPictures();

    // `colour` indexes kPlayerColours; the picture fits the tank's box at `scale` view pixels per
    // field pixel, in whole pixels.
    const QImage &player(int colour, double scale) const;
    const QImage &leaver(double scale) const;

private:
    void scaleTo(double scale) const;

    // The players' colours, then the leavers' grey.
    std::vector<QImage> tinted_;
    mutable std::vector<QImage> scaled_;
    mutable double scale_ = 0;
};

} // namespace field
