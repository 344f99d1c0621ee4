// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QRect>
#include <cstddef>
#include <optional>
#include <vector>

namespace field {

// What of a view to repaint for the places that changed in it, all in view pixels: the tiles of
// kChangedTile pixels a side that the places meet, each row's run of them as one rectangle, so
// that a frame is repainted in a few plain rectangles about its changes. None when there are more
// than kMostChangedPlaces places or they meet more than half of the view's tiles: the whole view
// costs less then, since every copy is clipped to each piece that it meets.
inline constexpr int kChangedTile = 64;
inline constexpr std::size_t kMostChangedPlaces = 128;
std::optional<std::vector<QRect>> changedTiles(const QRect &view,
                                               const std::vector<QRect> &changed);

} // namespace field
