// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/open_files_limit.h"
#include "game_log/event_help.h"
#include "game_log/event_printer.h"
#include "game_log/event_text.h"
#include "game_log/print_event.h"
#include "game_log/terminal_log.h"
#include "server/exit_status.h"
#include "server/line_server.h"
#include "server/options.h"
#include "server/server_loop.h"
#include "server/stop_signals.h"

#include <csignal>
#include <exception>

namespace {

// The name is also used in the started line and in failure reports.
const server::ProgramHelp help{
    .name = "tank-server",
    .about = R"(A stand-in game server for the tank client: it accepts TCP clients, up to the
limits below, and prints every line they send. It never sends anything.
)",
    .output = game_log::tankServerOutputHelp(),
};

} // namespace

int main(int argc, char **argv)
{
    using namespace server;

    // One descriptor per client: as many clients as the system lets this user have.
    descriptors::raiseOpenFilesLimit();
    // The result holds either an exit status, when the command line alone ends the run, or the
    // parsed Options.
    const auto commandLine = readCommandLine(argc, argv, help);
    if (const int *status = std::get_if<int>(&commandLine))
        return *status;
    const auto &options = std::get<Options>(commandLine);

    try {
        // Stop signals are caught before the server starts. The returned descriptor is later given
        // to the loop, so a signal ends run() instead of killing the process.
        const descriptors::Fd stopSignals = catchStopSignals();
        // Closing standard output stops the loop as SIGTERM would, so the normal shutdown path
        // still runs.
        game_log::standardOutput().onClosed = [] { requestStop(SIGTERM); };
        game_log::EventPrinter printer(game_log::terminalLog());
        ServerLoop loop(printer);
        ServingRules rules;
        rules.limits = options.limits;
        // The loop is the server's observer, and events pass through it to the printer. Failing to
        // listen throws, and reportFailure() turns that into the exit status.
        LineServer server(options.address, options.port, loop, rules);
        // The loop is given the server, the log output and the signal descriptor before run(),
        // which waits on all three.
        loop.serve(server);
        loop.watchLog(game_log::standardOutput());
        loop.stopOn(stopSignals.get());
        game_log::printEvent(game_log::startedText(help.name));
        game_log::printEvent(game_log::listeningText(server.endpoint()));
        // run() returns the number of the signal that ended it.
        const int signal = loop.run();
        // What the last second dropped or refused is told before the last line.
        server.tellUntold();
        // The exit status comes from printing the last line.
        return game_log::printLastEvent(game_log::stoppedText(signal));
    } catch (const std::exception &error) {
        return reportFailure(help.name, error);
    }
}
