// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/exit_status.h"

#include <cstdio>

namespace tankserver {

int reportFailure(std::string_view program, const std::exception &error)
{
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                 error.what());
    return exitFailed;
}

} // namespace tankserver
