// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/field.h"
#include "game/palette.h"

namespace field {

// How the field is drawn, by the window and by the page alike; sizes in field pixels unless said
// otherwise.

// The client's window background, so that the field looks like a client's.
inline constexpr game::Rgb kFieldGreyRgb{240, 240, 240};
inline constexpr game::Rgb kSurroundRgb{200, 200, 200};
inline constexpr game::Rgb kEdgeRgb{90, 90, 90};
// A player who has left: their tank, its label and their line on the scoreboard.
inline constexpr game::Rgb kLeaverRgb{150, 150, 150};
// In view pixels, whatever the scale.
inline constexpr int kEdgeWidth = 2;

// From the tank's centre: a turned 30 x 30 box reaches at most 21.2 from it.
inline constexpr double kBoxReach = 21.3;
inline constexpr double kHitRingRadius = 24;
inline constexpr double kHitRingWidth = 3;
// What stands in for a tank that is off the field, at the nearest point of the edge.
inline constexpr double kMarkerRadius = 6;
inline constexpr double kLabelGap = 2;
inline constexpr double kLabelSize = 12;
inline constexpr double kLongestLabel = 60;
// Beyond this x a label on the right would leave the field.
inline constexpr double kLabelsTurnLeftAt = game::kFieldWidth - kLongestLabel - kBoxReach;

// A hit: a star of rays in the shooter's colour about a white core.
inline constexpr double kBurstOuterRadius = 20;
inline constexpr double kBurstInnerRadius = 9;
inline constexpr double kBurstCoreRadius = 5;
inline constexpr int kBurstRays = 10;

} // namespace field
