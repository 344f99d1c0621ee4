// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/label_nudge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace field {

namespace {

// The labels placed so far, in cells of a grid, so that a crowd of a thousand is checked against
// its neighbours only.
class PlacedLabels {
public:
    explicit PlacedLabels(QSizeF cell)
        : cell_(cell)
    {
    }

    bool isFree(const QRectF &box) const
    {
        bool free = true;
        forEachCell(box, [&](std::int64_t key) {
            const auto found = cells_.find(key);
            if (found != cells_.end())
                free = free &&
                       std::none_of(found->second.begin(), found->second.end(),
                                    [&](const QRectF &placed) { return placed.intersects(box); });
        });
        return free;
    }

    void place(const QRectF &box)
    {
        forEachCell(box, [&](std::int64_t key) { cells_[key].push_back(box); });
    }

private:
    template <typename Visit> void forEachCell(const QRectF &box, Visit visit) const
    {
        const auto cellOf = [](double at, double size) {
            return std::int64_t(std::floor(at / size));
        };
        for (std::int64_t column = cellOf(box.left(), cell_.width());
             column <= cellOf(box.right(), cell_.width()); ++column)
            for (std::int64_t row = cellOf(box.top(), cell_.height());
                 row <= cellOf(box.bottom(), cell_.height()); ++row)
                visit(column << 32 ^ (row & 0xffffffff));
    }

    QSizeF cell_;
    std::unordered_map<std::int64_t, std::vector<QRectF>> cells_;
};

} // namespace

std::vector<double> labelNudges(const std::vector<QRectF> &wanted, double step, int maxSteps)
{
    double widest = step;
    for (const QRectF &box : wanted)
        widest = std::max(widest, box.width());
    PlacedLabels placed(QSizeF(widest, step));
    std::vector<double> nudges;
    nudges.reserve(wanted.size());
    for (const QRectF &box : wanted) {
        double nudge = 0;
        for (int tried = 0; tried <= 2 * maxSteps; ++tried) {
            // 0, then 1 down, 1 up, 2 down, 2 up...
            const double candidate = step * ((tried + 1) / 2) * (tried % 2 == 1 ? 1 : -1);
            if (placed.isFree(box.translated(0, candidate))) {
                nudge = candidate;
                break;
            }
        }
        placed.place(box.translated(0, nudge));
        nudges.push_back(nudge);
    }
    return nudges;
}

} // namespace field
