// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "programs/tank-field/options.h"

#include <string>

namespace tank_field {

// tank-field --replay FILE: the game that a saved log of tank-field or tank-server recorded, in
// the field's window with a replay's controls and on the page as `page` says, served on
// `address`; it takes no players. What loading finds (skipped lines, hits that differ from the
// log's) goes to standard error as well, a line each. Returns the exit status; throws
// std::system_error when the file cannot be read or a page port named cannot be had, and
// std::runtime_error when the file is no log of the servers.
int runReplay(int &argc, char **argv, const std::string &file, const PageOptions &page,
              const std::string &address);

} // namespace tank_field
