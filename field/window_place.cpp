// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/window_place.h"

#include "core/field_geometry.h"

#include <algorithm>

namespace field {

namespace {

// The client's window with its frame, and a gap.
constexpr int kClientWidth = core::kFieldWidth + 40;
// What a window manager's frame may add: borders, and a title bar above.
constexpr QSize kFrame{12, 40};

} // namespace

QRect placeBesideTheClient(const QRect &available, QSize besideTheField)
{
    const int left = available.left() + std::min(kClientWidth, available.width() / 2);
    const int height = available.height() - kFrame.height();
    const int fieldHeight = height - besideTheField.height();
    const int wanted =
        besideTheField.width() + fieldHeight * core::kFieldWidth / core::kFieldHeight;
    const int room = available.right() + 1 - left - kFrame.width();
    return {left, available.top(), std::min(wanted, room), height};
}

} // namespace field
