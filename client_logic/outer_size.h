// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/field_geometry.h"

namespace client_logic {

// A window's whole size, frame and title bar included, where the client's flight tick ends a
// flight: the shell has passed an edge once it lies beyond it.
struct OuterSize {
    int width;
    int height;
};

// The client's window at its default size, its 380 x 480 field inside a common desktop frame: 8
// pixels at the sides and below, 31 above with the title bar. A client without a window of its own
// (a browser's seat, a swarm's player) ends its flights there.
inline constexpr OuterSize kOuterSize{core::kFieldWidth + 2 * 8, core::kFieldHeight + 31 + 8};

} // namespace client_logic
