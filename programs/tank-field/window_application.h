// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QApplication>
#include <memory>
#include <string>

namespace tank_field {

// tank-field's exit status when it has no display to show its window on.
inline constexpr int kExitNoDisplay = 4;

// What tank-field says when it has no display to show a live game's window on, or a replay's:
// why, from the display variables, and what to do instead.
std::string noDisplayText(bool replay);

// The application of the window. Where no display can be had, Qt would print lines that blame
// the installation and abort; this ends the program instead with `status`, after `said` (when not
// empty) on standard error, a line of its own. Qt's other messages while it starts are passed on
// once it has started.
std::unique_ptr<QApplication> windowApplication(int &argc, char **argv, int status,
                                                const std::string &said);

// Tells `message`, why tank-field could not start (status `status`), in a message box as well, for
// a start from the desktop's menu, where no terminal shows its line; nothing without a display.
void showFailure(int &argc, char **argv, const std::string &message, int status);

} // namespace tank_field
