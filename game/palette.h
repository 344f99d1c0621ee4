// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/rgb.h"

#include <array>

namespace game {

// Clearly distinct from one another and from the field's light grey, and none of them grey: grey
// marks a player who has left.
inline constexpr std::array<core::Rgb, 12> kPlayerColours{{
    {31, 119, 180},  // blue
    {255, 127, 14},  // orange
    {44, 160, 44},   // green
    {214, 39, 40},   // red
    {148, 103, 189}, // purple
    {140, 86, 75},   // brown
    {227, 119, 194}, // pink
    {188, 189, 34},  // olive
    {23, 190, 207},  // cyan
    {112, 96, 0},    // bronze
    {0, 96, 64},     // pine
    {16, 0, 224},    // ultramarine
}};

// Hands out indices into kPlayerColours to the connected players: always the colour that the
// fewest of them hold, the lowest index among equals. So players have distinct colours while there
// are enough, and beyond that each colour is shared as evenly as possible.
class Palette {
public:
    int take();
    // A colour given back before, taken again, whoever holds it now.
    void takeBack(int index);
    void giveBack(int index);

    bool hasFreeColour() const;
    bool isShared(int index) const;

private:
    std::array<int, kPlayerColours.size()> holders_{};
};

} // namespace game
