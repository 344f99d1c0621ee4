// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

namespace tankserver {

// Accepts clients on the listener and prints what they send until a stop signal arrives on
// stopSignals, then prints which one and returns. Throws std::system_error if poll() fails.
void serve(int listener, int stopSignals);

} // namespace tankserver
