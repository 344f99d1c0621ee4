// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "programs/tank-field/replay_program.h"

#include "field/field_window.h"
#include "field/replay_controls.h"
#include "programs/tank-field/served_page.h"
#include "programs/tank-field/window_application.h"
#include "replay/findings.h"
#include "replay/replay.h"
#include "server/exit_status.h"
#include "server/stop_signals.h"
#include "views/game_refresh.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>

namespace tank_field {

int runReplay(int &argc, char **argv, const std::string &file, const PageOptions &page,
              const std::string &address)
{
    // Opened first, so that a file or a port that cannot be had is told without a display.
    replay::Replay replay(file);
    ServedPage served(page, address);

    const std::unique_ptr<QApplication> application =
        windowApplication(argc, argv, kExitNoDisplay, noDisplayText(true));
    QApplication::setDesktopFileName(QStringLiteral("tank-field"));

    views::GameRefresh refresh(replay.keeper());
    const views::JoinInfo join = served.serve(refresh, std::nullopt);
    field::FieldWindow window(replay.keeper(), refresh, {}, join);
    auto *controls = new field::ReplayControls(replay);
    window.showReplay(QString::fromLocal8Bit(file), controls);
    const auto showPlayback = [&refresh, controls] {
        refresh.showPlayback({controls->isPlaying(), controls->speed()});
    };
    QObject::connect(controls, &field::ReplayControls::playbackChanged, showPlayback);
    showPlayback();
    QObject::connect(controls, &field::ReplayControls::loaded, [&replay, &file] {
        for (const std::string &found : replay::findingsTold(replay))
            std::fprintf(stderr, "tank-field: %s: %s\n", file.c_str(), found.c_str());
    });
    // Stopped by SIGINT and SIGTERM as the live field is, with nothing to print.
    const descriptors::Fd stopSignals = server::catchStopSignals();
    QSocketNotifier stop(stopSignals.get(), QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &QApplication::quit);

    window.show();
    served.printWhere();
    return QApplication::exec() == 0 ? server::exitStopped : server::exitFailed;
}

} // namespace tank_field
