// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/print_event.h"

#include "game_log/terminal_log.h"
#include "server/exit_status.h"

#include <chrono>

namespace game_log {

// Takes its time from the log's clock just before printing; that clock never goes backwards, so
// each line's stamp is no earlier than the one before it.
void printEvent(std::string_view event)
{
    TerminalLog &log = terminalLog();
    log.print(log.now(), event);
}

int printLastEvent(std::string_view event)
{
    printEvent(event);
    return finishLog(server::exitStopped);
}

int finishLog(int status)
{
    server::LogOutput &output = standardOutput();
    // Waits five seconds at most for standard output to drain; any write failure that it recorded
    // turns the given status into server::exitFailed.
    output.finish(std::chrono::seconds(5));
    return output.failure() == 0 ? status : server::exitFailed;
}

} // namespace game_log
