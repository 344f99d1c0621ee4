// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string_view>

namespace server {

// Where a server listens by default: on this machine only, or on every interface, so that the
// LAN can join.
inline constexpr std::string_view kThisMachineOnly = "127.0.0.1";
inline constexpr std::string_view kEveryInterface = "0.0.0.0";

} // namespace server
