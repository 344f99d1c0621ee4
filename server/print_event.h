// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string_view>

namespace server {

// Prints one event line on stdout, after the local time with milliseconds, and flushes it so that
// a reader on a pipe sees it at once.
void printEvent(std::string_view event);

} // namespace server
