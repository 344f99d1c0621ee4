// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/field_geometry.h"
#include "core/rgb.h"

#include <cmath>

namespace views {

// How the field is drawn, by the window and by the page alike, on the client's grey
// (core::kFieldGrey); sizes in field pixels unless said otherwise.

// Beyond the field's edge: dark, so that it reads as outside, and the markers of tanks off the
// field stand out on it.
inline constexpr core::Rgb kSurroundRgb{112, 118, 126};
inline constexpr core::Rgb kEdgeRgb{90, 90, 90};
// A player who has left: their tank, its label and their line on the scoreboard.
inline constexpr core::Rgb kLeaverRgb{150, 150, 150};
// In view pixels, whatever the scale.
inline constexpr int kEdgeWidth = 2;

// How far the tank's box reaches from its centre however it is turned, rounded up to a tenth.
inline const double kBoxReach =
    std::ceil(std::hypot(core::kTankBox.width, core::kTankBox.height) * 5) / 10;
inline constexpr double kHitRingRadius = 24;
inline constexpr double kHitRingWidth = 3;
// About a tank that cannot be hit yet: a faint ring in its player's colour.
inline constexpr double kSpawnRingRadius = 24;
inline constexpr double kSpawnRingWidth = 2;
inline constexpr int kSpawnRingAlpha = 110;
// What stands in for a tank that is off the field, at the nearest point of the edge.
inline constexpr double kMarkerRadius = 6;
inline constexpr double kLabelGap = 2;
inline constexpr double kLabelSize = 12;
inline constexpr double kLongestLabel = 60;
// About each label, so that it reads over anything beneath it.
inline constexpr core::Rgb kLabelHaloRgb{255, 255, 255};
inline constexpr double kLabelHalo = 1.5;
// Beyond this x a label on the right would leave the field.
inline const double kLabelsTurnLeftAt = core::kFieldWidth - kLongestLabel - kBoxReach;
// How far a label may move up or down to keep clear of the others, in label heights.
inline constexpr int kMostLabelNudges = 2;

// A hit: a star of rays in the shooter's colour about a white core.
inline constexpr double kBurstOuterRadius = 20;
inline constexpr double kBurstInnerRadius = 9;
inline constexpr double kBurstCoreRadius = 5;
inline constexpr int kBurstRays = 10;

// A round's result: a pale panel across the field's middle, the winner in their colour.
inline constexpr core::Rgb kRoundResultPanelRgb{255, 248, 220};
inline constexpr core::Rgb kRoundResultTextRgb{40, 40, 40};
inline constexpr double kRoundResultWidth = 340;
inline constexpr double kRoundResultHeight = 130;
inline constexpr double kRoundResultTitleSize = 30;
inline constexpr double kRoundResultWinnersSize = 20;
inline constexpr double kRoundResultStandingsSize = 14;

} // namespace views
