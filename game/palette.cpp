// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/palette.h"

#include <algorithm>

namespace game {

int Palette::take()
{
    // std::min_element returns the first of equal minima, so ties go to the lowest index: with
    // counts {1, 0, 0, ...} the new player gets index 1.
    const auto least = std::min_element(holders_.begin(), holders_.end());
    ++*least;
    return static_cast<int>(least - holders_.begin());
}

void Palette::takeBack(int index)
{
    // Counts one more holder even when others took this colour meanwhile, so the colour is then
    // shared.
    ++holders_[static_cast<std::size_t>(index)];
}

void Palette::giveBack(int index)
{
    --holders_[static_cast<std::size_t>(index)];
}

bool Palette::hasFreeColour() const
{
    return std::find(holders_.begin(), holders_.end(), 0) != holders_.end();
}

bool Palette::isShared(int index) const
{
    return holders_[static_cast<std::size_t>(index)] > 1;
}

} // namespace game
