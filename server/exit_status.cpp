// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/exit_status.h"

#include <cstdio>
#include <system_error>

namespace server {

int reportFailure(std::string_view program, const std::exception &error)
{
    // %.*s with the size prints the string_view, which need not end in a NUL.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                 error.what());
    // Only a std::system_error whose code compares equal to address_in_use gives exitAddressInUse;
    // every other exception gives exitFailed.
    const auto *systemError = dynamic_cast<const std::system_error *>(&error);
    return systemError && systemError->code() == std::errc::address_in_use ? exitAddressInUse
                                                                           : exitFailed;
}

} // namespace server
