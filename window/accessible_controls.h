// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

namespace window {

// Makes Qt's accessibility describe our own controls by their kind: the dial as a dial with its
// value, the tank picture and the shell marker as graphics. Idempotent.
void installAccessibleControls();

} // namespace window
