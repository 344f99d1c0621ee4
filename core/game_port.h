// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstdint>

namespace core {

// The TCP port on which game servers listen and to which the client connects.
inline constexpr std::uint16_t kGamePort = 1234;

} // namespace core
