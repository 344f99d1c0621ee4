// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/output.h"

#include "server/terminal_log.h"

namespace tankserver {

void printEvent(std::string_view event)
{
    TerminalLog &log = terminalLog();
    log.print(log.now(), event);
}

} // namespace tankserver
