// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QByteArray>
#include <QSize>

namespace web {

// The client's tank picture in every player colour, in the palette's order, and then in the
// leavers' grey, side by side in one picture, each cell the picture's size: tinted here, as the
// window tints it, so that the page only cuts it up.
struct TankSheet {
    QByteArray png;
    QSize cell;
};

TankSheet tankSheet();

} // namespace web
