// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstdint>

namespace game {

// Chosen by the server for each connection it accepts; never reused while a game state lives.
using ConnectionId = std::uint64_t;

} // namespace game
