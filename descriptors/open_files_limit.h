// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <sys/resource.h>

namespace descriptors {

// Raises this process's soft limit of open files to its hard limit, for programs that hold one
// descriptor per connection. Returns the soft limit in force afterwards: the old one when raising
// fails.
rlim_t raiseOpenFilesLimit();

} // namespace descriptors
