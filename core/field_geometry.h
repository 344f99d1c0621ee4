// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/motion.h"
#include "core/rgb.h"

#include <cstdint>

namespace core {

// The field is the client window's client area at its default size, in logical pixels, origin
// top left, y down, on the window's background grey.
inline constexpr int kFieldWidth = 380;
inline constexpr int kFieldHeight = 480;
inline constexpr Rgb kFieldGrey{240, 240, 240};

// The boxes in which the client draws its tank picture and its shell marker.
struct BoxSize {
    int width;
    int height;
};
inline constexpr BoxSize kTankBox{30, 30};
inline constexpr BoxSize kShellBox{10, 15};

// Where the tank's box stands at start: its top-left corner.
inline constexpr FieldPoint kTankStart{48, 256};

// How far the tank and the shell move at each tick of their timers.
inline constexpr std::int32_t kTankStep = 10;
inline constexpr std::int32_t kShellStep = 30;

} // namespace core
