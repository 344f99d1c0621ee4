// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstddef>

namespace support {

// The heap allocations that this thread has made through operator new so far, so that a test can
// see what a call costs: a program that links this counts them all.
std::size_t allocationCount();

} // namespace support
