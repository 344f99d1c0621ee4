// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/open_files_limit.h"
#include "field/field_window.h"
#include "game_log/event_help.h"
#include "game_log/event_text.h"
#include "game_log/print_event.h"
#include "game_log/terminal_log.h"
#include "link/report_line/format_settings.h"
#include "link/system_decimal_symbol.h"
#include "programs/tank-field/console.h"
#include "programs/tank-field/options.h"
#include "programs/tank-field/replay_program.h"
#include "programs/tank-field/served_page.h"
#include "programs/tank-field/server_notifiers.h"
#include "programs/tank-field/window_application.h"
#include "referee/game_keeper.h"
#include "seat/seats.h"
#include "server/exit_status.h"
#include "server/line_server.h"
#include "server/options.h"
#include "server/stop_signals.h"
#include "views/game_refresh.h"
#include "web/page_limits.h"

#include <QApplication>
#include <QSocketNotifier>
#include <clocale>
#include <csignal>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

const server::ProgramHelp help{
    .name = "tank-field",
    .about = R"(The game's shared screen and referee: a game server for the tank client with a
window that shows every player's tank and shell where their reports put them,
scores a hit when a shell meets another player's tank, and keeps the
scoreboard. It serves the port as tank-server does and prints the same lines,
and serves a live page of the game that any browser on the network can watch.
It listens on every network interface unless --address says otherwise, and
the window, the page and the terminal tell where to join. It takes the host's
commands on standard input, a line each: "new round", "status" and "help".
Closing its window stops it, as Ctrl-C does.
)",
    .ownUsage = tank_field::kOptionsUsage,
    .ownOptions = tank_field::kOptionsHelp,
    .output = game_log::tankFieldOutputHelp(),
    .defaultAddress = server::kEveryInterface,
    .ownStatuses = R"(  4  no display to show the window on (--no-window serves the game without
     one)
)",
};

// Qt opens descriptors of its own as the window draws, such as one for each painting thread that
// it starts, up to one per core; GLib aborts when it finds none free. The page's port takes its
// connections from the same room, and never more than it is kept, whatever it is sent.
int descriptorHeadroom(const tank_field::PageOptions &page)
{
    const int qtOwn = 32 + 2 * int(std::thread::hardware_concurrency());
    return page.serve ? qtOwn + web::PageLimits(page.mostViewers).descriptors() : qtOwn;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace server;

    // One descriptor per client: as many clients as the system lets this user have.
    descriptors::raiseOpenFilesLimit();
    tank_field::Options ownOptions;
    const std::vector<command_line::Option> own = tank_field::programOptions(ownOptions);
    const auto commandLine = readCommandLine(argc, argv, help, own);
    if (const int *status = std::get_if<int>(&commandLine))
        return *status;
    const auto &options = std::get<Options>(commandLine);

    try {
        if (ownOptions.replayFile) {
            return game_log::finishLog(tank_field::runReplay(argc, argv, *ownOptions.replayFile,
                                                             ownOptions.page, options.address));
        }
        const descriptors::Fd stopSignals = catchStopSignals();
        game_log::standardOutput().onClosed = [] { requestStop(SIGTERM); };
        referee::GameKeeper keeper(game_log::terminalLog(), ownOptions.roundLength,
                                   ownOptions.rejoinGrace);
        tank_field::ServerNotifiers notifiers(keeper);
        // The ports first, so that one in use is told without a display.
        ServingRules rules;
        rules.limits = options.limits;
        rules.descriptorHeadroom = descriptorHeadroom(ownOptions.page);
        LineServer server(options.address, options.port, notifiers, rules);
        tank_field::ServedPage page(ownOptions.page, options.address);
        // A browser's seat plays as a client on this machine would: its lines carry this machine's
        // decimal symbol, and they are held to the game port's limits.
        seat::Seats seats(server, keeper,
                          {.lineRate = rules.lineRate,
                           .decimalSeparator =
                               serverlink::decimalSeparatorFor(serverlink::systemDecimalSymbol())});

        // Without a window nothing needs a display: no widget, and no connection to one.
        const std::unique_ptr<QCoreApplication> application =
            ownOptions.window
                ? tank_field::windowApplication(argc, argv, tank_field::kExitNoDisplay,
                                                tank_field::noDisplayText(false))
                : std::make_unique<QCoreApplication>(argc, argv);
        // Once it is sure to serve, so that a program that cannot start prints nothing here.
        keeper.printStart();
        if (ownOptions.window)
            QApplication::setDesktopFileName(QStringLiteral("tank-field"));
        // Qt takes the user's locale for the C library too; the terminal lines stay as
        // tank-server prints them.
        std::setlocale(LC_NUMERIC, "C");
        std::setlocale(LC_MESSAGES, "C");

        views::GameRefresh refresh(keeper);
        QObject::connect(&notifiers, &tank_field::ServerNotifiers::served, &refresh,
                         &views::GameRefresh::request);
        notifiers.watch(server);
        notifiers.watchLog(game_log::standardOutput());
        const views::JoinInfo join = page.serve(refresh, views::portOf(server.endpoint()));
        page.letPlay(seats, refresh);
        refresh.showSeats(seats);
        std::unique_ptr<field::FieldWindow> window;
        if (ownOptions.window)
            window = std::make_unique<field::FieldWindow>(keeper, refresh, server.endpoint(), join);

        std::optional<int> stopSignal;
        QSocketNotifier stopNotifier(stopSignals.get(), QSocketNotifier::Read);
        QObject::connect(&stopNotifier, &QSocketNotifier::activated, [&] {
            stopSignal = readStopSignal(stopSignals.get());
            stopNotifier.setEnabled(false);
            QCoreApplication::quit();
        });

        refresh.request();
        if (window) {
            window->show();
            // Qt starts its painting threads, which hold descriptors, at the first frame: drawn
            // before the port is announced, so that the descriptors left to clients from then on
            // are the ones they can have.
            window->grab();
        }
        game_log::printEvent(game_log::listeningText(server.endpoint()));
        game_log::printEvent(game_log::joinText(join.addresses, join.port, join.thisMachineOnly));
        page.printWhere();
        tank_field::Console console(refresh, STDIN_FILENO, stderr);
        QCoreApplication::exec();
        // Once the event loop has ended, so that the events that it handled with the stop signal,
        // and what the last second dropped or refused, come before this last line.
        server.tellUntold();
        keeper.printStopped(stopSignal ? game_log::stoppedText(*stopSignal)
                                       : game_log::windowClosedText());
        return game_log::finishLog(exitStopped);
    } catch (const std::exception &error) {
        const int status = reportFailure(help.name, error);
        if (ownOptions.fromMenu)
            tank_field::showFailure(argc, argv, error.what(), status);
        return status;
    }
}
