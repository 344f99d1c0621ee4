// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/rgb.h"

#include <array>

namespace game {

// Clearly distinct on the field's light grey, and none of them grey: grey marks a player who
// has left.
inline constexpr std::array<core::Rgb, 9> kPlayerColours{{
    {31, 119, 180},  // blue
    {255, 127, 14},  // orange
    {44, 160, 44},   // green
    {214, 39, 40},   // red
    {148, 103, 189}, // purple
    {140, 86, 75},   // brown
    {227, 119, 194}, // pink
    {188, 189, 34},  // olive
    {23, 190, 207},  // cyan
}};

// Hands out indices into kPlayerColours: always the colour that the fewest current players hold,
// the lowest index among equals. So players have distinct colours while there are enough, and
// beyond that each colour is shared as evenly as possible.
class Palette {
public:
    int take();
    void giveBack(int index);

private:
    std::array<int, kPlayerColours.size()> holders_{};
};

} // namespace game
