// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/point.h"

#include <QPointF>
#include <QSizeF>

namespace field {

// The scene's units are the field's pixels, so a point of the game is a point of the scene.
inline QPointF scenePoint(game::Point point)
{
    return {point.x, point.y};
}

// View pixels per field pixel: the field fills the view one way and keeps its proportions.
double fieldScale(QSizeF view);

} // namespace field
