// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/tank_tint.h"

#include <QPixmap>
#include <vector>

namespace field {

// The client's tank picture in every player colour and in the leavers' grey, each tinted once,
// when made.
class TankPictures {
public:
    TankPictures();

    // `colour` indexes kPlayerColours.
    const QPixmap &player(int colour) const;
    const QPixmap &leaver() const { return leaver_; }

private:
    std::vector<QPixmap> players_;
    QPixmap leaver_;
};

} // namespace field
