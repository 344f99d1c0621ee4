// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/replay_program.h"

#include "field/field_window.h"
#include "field/replay_controls.h"
#include "replay/findings.h"
#include "replay/replay.h"
#include "server/exit_status.h"
#include "server/stop_signals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>

namespace field {

server::ProgramOption replayOption(std::optional<std::string> &file)
{
    return {"--replay",
            [&file](std::string_view value) -> std::optional<std::string> {
                if (value.empty())
                    return "--replay needs the name of a saved log";
                file = value;
                return std::nullopt;
            }};
}

int runReplay(int &argc, char **argv, const std::string &file)
{
    // Opened first, so that a file that cannot be read is told without a display.
    replay::Replay replay(file);

    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("tank-field"));

    FieldWindow window(replay.keeper(), {});
    auto *controls = new ReplayControls(replay);
    window.showReplay(QString::fromLocal8Bit(file), controls);
    QObject::connect(controls, &ReplayControls::moved, &window, &FieldWindow::gameChanged);
    QObject::connect(controls, &ReplayControls::loaded, [&replay, &file] {
        for (const replay::Finding &found : replay::findings(replay))
            std::fprintf(stderr, "tank-field: %s: %s\n", file.c_str(), found.text.c_str());
    });
    // Stopped by SIGINT and SIGTERM as the live field is, with nothing to print.
    const descriptors::Fd stopSignals = server::catchStopSignals();
    QSocketNotifier stop(stopSignals.get(), QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &QApplication::quit);

    window.show();
    return QApplication::exec() == 0 ? server::exitStopped : server::exitFailed;
}

} // namespace field
