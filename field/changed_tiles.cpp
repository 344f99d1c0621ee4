// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/changed_tiles.h"

namespace field {

std::optional<std::vector<QRect>> changedTiles(const QRect &view, const std::vector<QRect> &changed)
{
    // Beyond kMostChangedPlaces places, no tiles are returned at all.
    if (changed.size() > kMostChangedPlaces)
        return std::nullopt;
    // Rounding up lets a partial tile at the right or bottom edge get its own column or row.
    const int columns = (view.width() + kChangedTile - 1) / kChangedTile;
    const int rows = (view.height() + kChangedTile - 1) / kChangedTile;
    std::vector<char> tiles(std::size_t(columns) * std::size_t(rows));
    const auto tile = [&](int row, int column) -> char & {
        return tiles[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
    };
    std::size_t marked = 0;
    for (const QRect &place : changed) {
        // Clipping to the view and shifting by its top-left corner makes the tile indices start at
        // 0.
        const QRect within = place.intersected(view).translated(-view.topLeft());
        if (within.isEmpty())
            continue;
        // QRect's right and bottom are inclusive, so a place ending exactly on a tile boundary
        // does not spill into the next tile.
        for (int row = within.top() / kChangedTile; row <= within.bottom() / kChangedTile; ++row)
            for (int column = within.left() / kChangedTile; column <= within.right() / kChangedTile;
                 ++column)
                if (!tile(row, column)) {
                    tile(row, column) = 1;
                    // Each tile is counted once, however many places cover it.
                    ++marked;
                }
    }
    // When more than half the tiles are marked, no tile list is returned.
    if (2 * marked > tiles.size())
        return std::nullopt;
    std::vector<QRect> runs;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (!tile(row, column))
                continue;
            const int first = column;
            // Adjacent marked tiles in a row merge into one run, so a row yields one rectangle per
            // unbroken stretch.
            while (column + 1 < columns && tile(row, column + 1))
                ++column;
            // The last column or row can reach past the view, so each run is clipped back to it.
            runs.push_back(QRect(view.left() + first * kChangedTile,
                                 view.top() + row * kChangedTile,
                                 (column - first + 1) * kChangedTile, kChangedTile)
                               .intersected(view));
        }
    return runs;
}

} // namespace field
