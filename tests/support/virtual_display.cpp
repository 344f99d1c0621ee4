// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "virtual_display.h"

#include <QDeadlineTimer>
#include <QThread>

VirtualDisplay::VirtualDisplay(const QString &screen)
{
    // With -displayfd 1 Xvfb picks a free display and writes its number to standard output once it
    // accepts clients; without that line within 30 s name_ stays empty.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    // A loaded machine may take its time to start an X server.
    if (server_.waitForReadyRead(30000))
        name_ = ":" + QString::fromLatin1(server_.readLine().trimmed());
}

VirtualDisplay::~VirtualDisplay()
{
    // A polite end first; only a server still running after 5 s is killed.
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished();
    }
}

void VirtualDisplay::serve(QProcess &process) const
{
    // The test's whole environment passes through, with only the display and the Qt platform
    // replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", name_);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(environment);
}

quint32 VirtualDisplay::windowOf(qint64 pid, std::chrono::milliseconds timeout) const
{
    QDeadlineTimer deadline(timeout);
    // A do-while, so even a zero timeout searches once; it retries every 50 ms, and when xdotool
    // lists several windows the first one is taken.
    do {
        QProcess search;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", name_);
        search.setProcessEnvironment(environment);
        search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
        if (search.waitForFinished(10000)) {
            const QByteArray found = search.readAllStandardOutput().trimmed();
            if (!found.isEmpty())
                return found.split('\n').front().toUInt();
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return 0;
}
