// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <array>

// A duel that ends in a hit, as its two clients send it: player 2's tank stands above player 1's,
// which fires straight up at it, a shell step a second as the client flies a shell; the third
// step reaches it. tests/browser plays it too, from what duel_lines prints.
namespace support::duel {

inline constexpr const char *kTargetTank = "20150.0 200.0;0.0";
inline constexpr const char *kShooterTank = "10150.0 300.0;0.0";
inline constexpr std::array<const char *, 3> kShellSteps{"11150.0 270.0;0.0", "11150.0 240.0;0.0",
                                                         "11150.0 210.0;0.0"};
// A shell beside the target, far from the shooter's tank: no client's.
inline constexpr const char *kShellFromAfar = "11150.0 230.0;0.0";

} // namespace support::duel
