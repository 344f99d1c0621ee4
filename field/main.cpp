// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/open_files_limit.h"
#include "field/field_event_text.h"
#include "field/field_options.h"
#include "field/field_window.h"
#include "field/game_keeper.h"
#include "field/game_refresh.h"
#include "field/replay_program.h"
#include "field/served_page.h"
#include "field/server_notifiers.h"
#include "server/event_text.h"
#include "server/exit_status.h"
#include "server/line_server.h"
#include "server/options.h"
#include "server/print_event.h"
#include "server/stop_signals.h"
#include "server/terminal_log.h"
#include "web/page_limits.h"

#include <QApplication>
#include <QSocketNotifier>
#include <clocale>
#include <csignal>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr server::ProgramHelp help{
    .name = "tank-field",
    .about = R"(The game's shared screen and referee: a game server for the tank client with a
window that shows every player's tank and shell where their reports put them,
scores a hit when a shell meets another player's tank, and keeps the
scoreboard. It serves the port as tank-server does and prints the same lines,
and serves a live page of the game that any browser on the network can watch.
Closing its window stops it, as Ctrl-C does.
)",
    .ownUsage = field::kOptionsUsage,
    .ownOptions = field::kOptionsHelp,
    .ownEvents = R"(  TIME tank-field VERSION started, rounds of N s
                            or ", untimed rounds": in place of tank-server's
                            line, how rounds end
  TIME PEER line "TEXT" (not a report)
                            a line that changed nothing on the field; a
                            cut line is noted so too
  TIME PEER line "TEXT" (implausible)
                            a report that no real client can send, which
                            changed nothing on the field
  TIME PEER "N" hit PEER "M" at X Y
                            a shell of the first PEER, player number N, hit
                            the tank of the second, player M; X Y is the
                            shell's centre then, in the client's field
                            pixels
  TIME round over: "N" POINTS, ...
                            the players of the round that ended, most
                            points first, at the time it ended
  TIME new round            then every score back to zero, by "New round"
  TIME new round (time is up)
                            the same at the end of a timed round
  TIME watching at URL      where a browser shows the game live; one URL
                            for each of this machine's LAN addresses
  TIME page not served: REASON
                            the default page port is taken: the game is
                            served without the page
  TIME stopped by closing the window
)",
};

// Qt opens descriptors of its own as the window draws, such as one for each painting thread that
// it starts, up to one per core; GLib aborts when it finds none free. The page's port takes its
// connections from the same room, and never more than it is kept, whatever it is sent.
int descriptorHeadroom(const field::PageOptions &page)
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
    field::FieldOptions fieldOptions;
    const std::vector<ProgramOption> own = field::programOptions(fieldOptions);
    const auto commandLine = readCommandLine(argc, argv, help, own);
    if (const int *status = std::get_if<int>(&commandLine))
        return *status;
    const auto &options = std::get<Options>(commandLine);

    try {
        if (fieldOptions.replayFile) {
            return finishLog(field::runReplay(argc, argv, *fieldOptions.replayFile,
                                              fieldOptions.page, options.address));
        }
        const descriptors::Fd stopSignals = catchStopSignals();
        standardOutput().onClosed = [] { requestStop(SIGTERM); };
        field::GameKeeper keeper(terminalLog(), fieldOptions.roundLength);
        field::ServerNotifiers notifiers(keeper);
        // The ports first, so that one in use is told without a display.
        ServingRules rules;
        rules.limits = options.limits;
        rules.descriptorHeadroom = descriptorHeadroom(fieldOptions.page);
        LineServer server(options.address, options.port, notifiers, rules);
        field::ServedPage page(fieldOptions.page, options.address);
        keeper.printStart();

        // Without a window nothing needs a display: no widget, and no connection to one.
        const std::unique_ptr<QCoreApplication> application =
            fieldOptions.window ? std::make_unique<QApplication>(argc, argv)
                                : std::make_unique<QCoreApplication>(argc, argv);
        if (fieldOptions.window)
            QApplication::setDesktopFileName(QStringLiteral("tank-field"));
        // Qt takes the user's locale for the C library too; the terminal lines stay as
        // tank-server prints them.
        std::setlocale(LC_NUMERIC, "C");
        std::setlocale(LC_MESSAGES, "C");

        field::GameRefresh refresh(keeper);
        QObject::connect(&notifiers, &field::ServerNotifiers::served, &refresh,
                         &field::GameRefresh::request);
        notifiers.watch(server);
        notifiers.watchLog(standardOutput());
        const field::JoinInfo join = page.serve(refresh, field::portOf(server.endpoint()));
        std::unique_ptr<field::FieldWindow> window;
        if (fieldOptions.window)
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
        printEvent(listeningText(server.endpoint()));
        page.printWhere();
        QCoreApplication::exec();
        // Once the event loop has ended, so that the events that it handled with the stop signal
        // come before this last line.
        keeper.printStopped(stopSignal ? stoppedText(*stopSignal) : field::windowClosedText());
        return finishLog(exitStopped);
    } catch (const std::exception &error) {
        return reportFailure(help.name, error);
    }
}
