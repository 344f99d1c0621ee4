// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/open_files_limit.h"

namespace descriptors {

rlim_t raiseOpenFilesLimit()
{
    rlimit limit{};
    // Fails only for an unknown resource or a bad pointer.
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur == limit.rlim_max)
        return limit.rlim_cur;
    const rlimit raised{limit.rlim_max, limit.rlim_max};
    return setrlimit(RLIMIT_NOFILE, &raised) == 0 ? raised.rlim_cur : limit.rlim_cur;
}

} // namespace descriptors
