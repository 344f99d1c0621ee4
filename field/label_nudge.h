// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QRectF>
#include <vector>

namespace field {

// How far to move each label up or down, in whole steps of `step` and at most `maxSteps` of
// them, so that it overlaps none before it: the first label stays, and each later one takes the
// nearest free place, below before above. A label with no free place within reach stays where it
// wanted to be.
std::vector<double> labelNudges(const std::vector<QRectF> &wanted, double step, int maxSteps);

} // namespace field
