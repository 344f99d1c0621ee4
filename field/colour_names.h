// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QString>

namespace field {

// What a player calls their colour, kPlayerColours[`colour`]: "blue".
QString colourName(int colour);

} // namespace field
