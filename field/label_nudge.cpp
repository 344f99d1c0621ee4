// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/label_nudge.h"

#include <algorithm>
#include <cmath>

namespace field {

namespace {

// The labels placed so far, in the cells of a grid over where they may go, so that a crowd of a
// thousand is checked against its neighbours only; each cell's labels are a list through one
// array, so that a frame allocates next to nothing.
class PlacedLabels {
public:
    PlacedLabels(QSizeF cell, QRectF reach)
        : cell_(cell)
        , origin_(reach.topLeft())
        , columns_(columnOf(reach.right()) + 1)
        , firstIn_(std::size_t(columns_ * (rowOf(reach.bottom()) + 1)), kNone)
    {
    }

    bool isFree(const QRectF &box) const
    {
        bool free = true;
        forEachCell(box, [&](std::size_t cell) {
            for (int at = firstIn_[cell]; free && at != kNone; at = placed_[std::size_t(at)].next)
                free = !placed_[std::size_t(at)].box.intersects(box);
        });
        return free;
    }

    void place(const QRectF &box)
    {
        forEachCell(box, [&](std::size_t cell) {
            placed_.push_back({box, firstIn_[cell]});
            firstIn_[cell] = int(placed_.size() - 1);
        });
    }

private:
    static constexpr int kNone = -1;
    struct Placed {
        QRectF box;
        int next;
    };

    int columnOf(double x) const { return int(std::floor((x - origin_.x()) / cell_.width())); }
    int rowOf(double y) const { return int(std::floor((y - origin_.y()) / cell_.height())); }

    template <typename Visit> void forEachCell(const QRectF &box, Visit visit) const
    {
        for (int row = rowOf(box.top()); row <= rowOf(box.bottom()); ++row)
            for (int column = columnOf(box.left()); column <= columnOf(box.right()); ++column)
                visit(std::size_t(row * columns_ + column));
    }

    QSizeF cell_;
    QPointF origin_;
    int columns_;
    std::vector<int> firstIn_;
    std::vector<Placed> placed_;
};

} // namespace

std::vector<double> labelNudges(const std::vector<QRectF> &wanted, double step, int maxSteps)
{
    if (wanted.empty())
        return {};
    double widest = step;
    QRectF reach = wanted.front();
    for (const QRectF &box : wanted) {
        widest = std::max(widest, box.width());
        reach |= box;
    }
    PlacedLabels placed(QSizeF(widest, step),
                        reach.adjusted(0, -step * maxSteps, 0, step * maxSteps));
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
