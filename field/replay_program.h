// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/options.h"

#include <optional>
#include <string>

namespace field {

// --replay FILE, kept in `file`, which must outlive the parsing.
server::ProgramOption replayOption(std::optional<std::string> &file);

// tank-field --replay FILE: the game that a saved log of tank-field or tank-server recorded, in
// the field's window with a replay's controls, taking no players. What loading finds (skipped
// lines, hits that differ from the log's) goes to standard error as well, a line each. Returns
// the exit status; throws std::system_error when the file cannot be read.
int runReplay(int &argc, char **argv, const std::string &file);

} // namespace field
