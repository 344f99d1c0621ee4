// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string_view>

namespace game_log {

// Prints one event line on stdout through terminalLog(), at a reading of its clock of its own.
void printEvent(std::string_view event);

// Prints the log's last event, and waits a few seconds at most for standard output to take what
// is left; returns the exit status: 0, or 1 when some of the log was not written.
int printLastEvent(std::string_view event);

// Waits as printLastEvent() does, for a program whose log has no last event of its own; returns
// `status`, or 1 when some of the log was not written.
int finishLog(int status);

} // namespace game_log
