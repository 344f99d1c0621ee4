// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/open_files_limit.h"
#include "server/event_printer.h"
#include "server/event_text.h"
#include "server/exit_status.h"
#include "server/line_server.h"
#include "server/options.h"
#include "server/print_event.h"
#include "server/server_loop.h"
#include "server/stop_signals.h"
#include "server/terminal_log.h"

#include <csignal>
#include <exception>

namespace {

// The program's name and description, for its help and its messages.
constexpr server::ProgramHelp help{
    .name = "tank-server",
    .about = R"(A stand-in game server for the tank client: it accepts TCP clients, up to the
limits below, and prints every line they send. It never sends anything.
)",
};

} // namespace

int main(int argc, char **argv)
{
    using namespace server;

    // One descriptor per client: as many clients as the system lets this user have.
    descriptors::raiseOpenFilesLimit();
    // An int here means the help or a usage error has been printed, and it is the status to exit
    // with.
    const auto commandLine = readCommandLine(argc, argv, help);
    if (const int *status = std::get_if<int>(&commandLine))
        return *status;
    const auto &options = std::get<Options>(commandLine);

    try {
        // Declared first in the block, so the stop signals' descriptor outlives the loop that
        // watches it.
        const descriptors::Fd stopSignals = catchStopSignals();
        // When standard output's reader has gone, the server stops as if it had been sent SIGTERM.
        standardOutput().onClosed = [] { requestStop(SIGTERM); };
        EventPrinter printer(terminalLog());
        ServerLoop loop(printer);
        ServingRules rules;
        rules.limits = options.limits;
        // Throws std::system_error when it cannot listen, which the catch below reports.
        LineServer server(options.address, options.port, loop, rules);
        loop.serve(server);
        loop.watchLog(standardOutput());
        loop.stopOn(stopSignals.get());
        printEvent(startedText(help.name));
        printEvent(listeningText(server.endpoint()));
        // Prints the stopping event, waits for the log to drain, and returns the exit status.
        return printLastEvent(stoppedText(loop.run()));
    } catch (const std::exception &error) {
        return reportFailure(help.name, error);
    }
}
