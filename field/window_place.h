// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QRect>
#include <QSize>

namespace field {

// Where the field's window first stands on a screen whose free area is `available`: right of
// the client's window, which `make run` opens at the screen's top left, over the free area's
// height, and no wider than the field at that height needs with `besideTheField` (the side
// panel, menu, status line, margins) around it. The top left is the window frame's; the size is
// the window's inside.
QRect placeBesideTheClient(const QRect &available, QSize besideTheField);

} // namespace field
