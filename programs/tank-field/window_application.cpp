// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "programs/tank-field/window_application.h"

#include "server/exit_status.h"

#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace tank_field {

namespace {

// The category is copied into a QByteArray so that replaying the message does not rely on the
// context's pointer after the handler returns.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// What the handler below needs while the application starts; the handler is a plain function.
struct Starting {
    int status;
    std::string said;
    std::vector<HeldMessage> held;
};
// This is set only while the QApplication is being constructed in windowApplication(). The handler
// dereferences it unchecked, so the handler must never be installed while this is null.
Starting *starting = nullptr;

void holdWhileStarting(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // A fatal message here ends the program. _exit skips stdio flushing and atexit handlers, so
    // stdout is flushed by hand first.
    if (type == QtFatalMsg) {
        if (!starting->said.empty())
            std::fprintf(stderr, "%s\n", starting->said.c_str());
        // Nothing to wind down: no window, no game served yet; Qt would abort on return.
        std::fflush(stdout);
        ::_exit(starting->status);
    }
    // Every non-fatal message is held in order, to be passed on once the application exists.
    starting->held.push_back({type, QByteArray(context.category), text});
}

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    // An unset variable and an empty one both yield "", and noDisplayText() treats the two alike.
    return value ? value : "";
}

} // namespace

std::string noDisplayText(bool replay)
{
    const std::string x = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    // DISPLAY is checked first. With DISPLAY=":1" the text blames ":1" even when WAYLAND_DISPLAY
    // is also set.
    const std::string why = !x.empty() ? "the display " + x + " cannot be opened"
                            : !wayland.empty()
                                ? "the Wayland display " + wayland + " cannot be opened"
                                : "neither DISPLAY nor WAYLAND_DISPLAY is set";
    // The live text adds the --no-window hint; the replay text does not.
    return replay ? "tank-field: no display to show the replay on (" + why + ")"
                  : "tank-field: no display to show the window on (" + why +
                        "); --no-window serves the game without one";
}

std::unique_ptr<QApplication> windowApplication(int &argc, char **argv, int status,
                                                const std::string &said)
{
    // The state lives on this stack frame. starting is cleared below before the frame ends.
    Starting state{status, said, {}};
    starting = &state;
    // The previous handler is kept both to restore it and to replay the held messages through it,
    // so they land where Qt would have sent them.
    const QtMessageHandler passOn = qInstallMessageHandler(holdWhileStarting);
    auto application = std::make_unique<QApplication>(argc, argv);
    // The previous handler is restored right after construction, so later messages are no longer
    // held.
    qInstallMessageHandler(passOn);
    starting = nullptr;
    // Replayed messages carry only their category; file, line and function are null, and a null
    // category stays null.
    for (const HeldMessage &message : state.held)
        passOn(
            message.type,
            QMessageLogContext(nullptr, 0, nullptr,
                               message.category.isNull() ? nullptr : message.category.constData()),
            message.text);
    return application;
}

void showFailure(int &argc, char **argv, const std::string &message, int status)
{
    // `said` is empty, so a missing display only exits with `status` and prints no further line.
    // With a display, a box shows below.
    const std::unique_ptr<QApplication> application = windowApplication(argc, argv, status, {});
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tank Field"),
                    QStringLiteral("Tank Field could not start."));
    box.setInformativeText(
        QString::fromLocal8Bit(message) +
        (status == server::exitAddressInUse
             ? QStringLiteral("\n\nAnother program, most likely a game server, already listens "
                              "on that port.")
             : QString()));
    // The box is declared after the application, so it is destroyed first, while the QApplication
    // still exists.
    box.exec();
}

} // namespace tank_field
