// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QColor>
#include <QPixmap>
#include <vector>

namespace field {

// The colour of a player who has left: their tank, its label and their line on the scoreboard.
inline const QColor kLeaverGrey(150, 150, 150);

QColor playerColour(int colour);

// The client's tank picture in every player colour and in the leavers' grey: its red parts take
// the colour, its black outlines and white canvas stay. Each is tinted once, when made.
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
