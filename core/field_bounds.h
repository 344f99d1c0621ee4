// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/motion.h"

namespace core {

// Whether a point has passed an edge of a window of the given outer size: left of 0, above 0,
// or beyond the width or height. A point exactly on an edge has not passed it.
bool hasPassedAnEdge(FieldPoint at, int outerWidth, int outerHeight);

} // namespace core
