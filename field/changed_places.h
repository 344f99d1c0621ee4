// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <vector>

namespace field {

// The square that reaches `reach` from `at` each way.
inline QRectF around(QPointF at, double reach)
{
    return {at.x() - reach, at.y() - reach, 2 * reach, 2 * reach};
}

// Adds to `changed` the place of everything that came, went or differs from `before` to `after`,
// both in the order of their keys, so that one walk pairs them; false when either is not in that
// order, and then `changed` does not say all that changed.
template <typename Entry, typename KeyOf, typename PlaceOf>
bool addChangedPlaces(const std::vector<Entry> &before, const std::vector<Entry> &after,
                      const KeyOf &keyOf, const PlaceOf &placeOf, std::vector<QRectF> &changed)
{
    const auto byKey = [&](const Entry &a, const Entry &b) { return keyOf(a) < keyOf(b); };
    if (!std::is_sorted(before.begin(), before.end(), byKey) ||
        !std::is_sorted(after.begin(), after.end(), byKey))
        return false;
    auto old = before.begin();
    auto now = after.begin();
    while (old != before.end() || now != after.end()) {
        if (now == after.end() || (old != before.end() && keyOf(*old) < keyOf(*now))) {
            changed.push_back(placeOf(*old++));
        } else if (old == before.end() || keyOf(*now) < keyOf(*old)) {
            changed.push_back(placeOf(*now++));
        } else {
            if (!(*old == *now)) {
                changed.push_back(placeOf(*old));
                changed.push_back(placeOf(*now));
            }
            ++old;
            ++now;
        }
    }
    return true;
}

} // namespace field
