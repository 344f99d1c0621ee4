// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/print_event.h"

#include "server/terminal_log.h"

namespace server {

void printEvent(std::string_view event)
{
    TerminalLog &log = terminalLog();
    log.print(log.now(), event);
}

} // namespace server
