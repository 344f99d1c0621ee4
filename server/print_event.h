// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string_view>

namespace server {

// Prints one event line on stdout through terminalLog(), at a reading of its clock of its own.
void printEvent(std::string_view event);

} // namespace server
