// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/open_files_limit.h"
#include "field/field_event_text.h"
#include "field/field_window.h"
#include "field/game_keeper.h"
#include "field/replay_program.h"
#include "field/round_seconds_option.h"
#include "field/server_notifiers.h"
#include "server/event_text.h"
#include "server/exit_status.h"
#include "server/line_server.h"
#include "server/options.h"
#include "server/print_event.h"
#include "server/stop_signals.h"
#include "server/terminal_log.h"

#include <QApplication>
#include <QSocketNotifier>
#include <clocale>
#include <csignal>
#include <exception>
#include <thread>

namespace {

constexpr server::ProgramHelp help{
    .name = "tank-field",
    .about = R"(The game's shared screen and referee: a game server for the tank client with a
window that shows every player's tank and shell where their reports put them,
scores a hit when a shell meets another player's tank, and keeps the
scoreboard. It serves the port as tank-server does and prints the same lines.
Closing its window stops it, as Ctrl-C does.
)",
    .ownUsage = " [--round-seconds N] [--replay FILE]",
    .ownOptions = R"(  --round-seconds N
               timed rounds of N seconds, 1 to 86400: at the end of each the
               scores go back to zero, and the window counts down to it.
               Without it, only the "New round" button resets the scores.
  --replay FILE
               plays back the game that FILE, a saved output of tank-field or
               tank-server, recorded: the game recomputed, with play, pause,
               speed, seek and a jump to each hit. It takes no players: the
               other options do not apply, and the log says how rounds end.
)",
    .ownEvents = R"(  TIME tank-field VERSION started, rounds of N s
                            or ", untimed rounds": in place of tank-server's
                            line, how rounds end
  TIME PEER line "TEXT" (not a report)
                            a line that changed nothing on the field; a
                            cut line is noted so too
  TIME PEER "N" hit PEER "M" at X Y
                            a shell of the first PEER, player number N, hit
                            the tank of the second, player M; X Y is the
                            shell's centre then, in the client's field
                            pixels
  TIME new round            every score back to zero, by "New round"
  TIME new round (time is up)
                            the same at the end of a timed round
  TIME stopped by closing the window
)",
};

// Qt opens descriptors of its own as the window draws, such as one for each painting thread that
// it starts, up to one per core; GLib aborts when it finds none free.
int descriptorHeadroom()
{
    return 32 + 2 * int(std::thread::hardware_concurrency());
}

} // namespace

int main(int argc, char **argv)
{
    using namespace server;

    // One descriptor per client: as many clients as the system lets this user have.
    descriptors::raiseOpenFilesLimit();
    std::optional<std::chrono::seconds> roundLength;
    std::optional<std::string> replayFile;
    const ProgramOption own[] = {field::roundSecondsOption(roundLength),
                                 field::replayOption(replayFile)};
    const auto commandLine = readCommandLine(argc, argv, help, own);
    if (const int *status = std::get_if<int>(&commandLine))
        return *status;
    const auto &options = std::get<Options>(commandLine);
    if (replayFile) {
        try {
            return field::runReplay(argc, argv, *replayFile);
        } catch (const std::exception &error) {
            return reportFailure(help.name, error);
        }
    }

    try {
        const descriptors::Fd stopSignals = catchStopSignals();
        standardOutput().onClosed = [] { requestStop(SIGTERM); };
        field::GameKeeper keeper(terminalLog(), roundLength);
        field::ServerNotifiers notifiers(keeper);
        // The port first, so that one in use is told without a display.
        ServingRules rules;
        rules.limits = options.limits;
        rules.descriptorHeadroom = descriptorHeadroom();
        LineServer server(options.address, options.port, notifiers, rules);
        keeper.printStart();

        QApplication application(argc, argv);
        QApplication::setDesktopFileName(QStringLiteral("tank-field"));
        // Qt takes the user's locale for the C library too; the terminal lines stay as
        // tank-server prints them.
        std::setlocale(LC_NUMERIC, "C");
        std::setlocale(LC_MESSAGES, "C");

        field::FieldWindow window(keeper, server.endpoint());
        QObject::connect(&notifiers, &field::ServerNotifiers::served, &window,
                         &field::FieldWindow::gameChanged);
        notifiers.watch(server);
        notifiers.watchLog(standardOutput());

        std::optional<int> stopSignal;
        QSocketNotifier stopNotifier(stopSignals.get(), QSocketNotifier::Read);
        QObject::connect(&stopNotifier, &QSocketNotifier::activated, [&] {
            stopSignal = readStopSignal(stopSignals.get());
            stopNotifier.setEnabled(false);
            QApplication::quit();
        });

        window.show();
        // Qt starts its painting threads, which hold descriptors, at the first frame: drawn
        // before the port is announced, so that the descriptors left to clients from then on
        // are the ones they can have.
        window.grab();
        printEvent(listeningText(server.endpoint()));
        QApplication::exec();
        return printLastEvent(stopSignal ? stoppedText(*stopSignal) : field::windowClosedText());
    } catch (const std::exception &error) {
        return reportFailure(help.name, error);
    }
}
