// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/field_look.h"

#include <QColor>
#include <QImage>

namespace views {

QColor qColor(core::Rgb rgb);

inline const QColor kLeaverGrey = qColor(kLeaverRgb);

// `colour` indexes kPlayerColours.
QColor playerColour(int colour);

// The client's tank picture, from the program's resources.
QImage tankPicture();

// The picture with its red parts in `colour`; its black outlines and white canvas stay.
QImage tinted(const QImage &picture, QColor colour);

} // namespace views
