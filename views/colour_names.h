// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QString>

namespace views {

// What a player calls their colour, kPlayerColours[`colour`]: "blue".
QString colourName(int colour);

} // namespace views
