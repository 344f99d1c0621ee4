// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/print_event.h"

#include "server/exit_status.h"
#include "server/terminal_log.h"

#include <chrono>

namespace server {

void printEvent(std::string_view event)
{
    TerminalLog &log = terminalLog();
    log.print(log.now(), event);
}

// Prints the final event, then drains the log like finishLog does.
int printLastEvent(std::string_view event)
{
    printEvent(event);
    return finishLog(exitStopped);
}

int finishLog(int status)
{
    LogOutput &output = standardOutput();
    // Waits up to five seconds for the output to take what is left; any write failure, including
    // output left unread, turns the status into exitFailed.
    output.finish(std::chrono::seconds(5));
    return output.failure() == 0 ? status : exitFailed;
}

} // namespace server
