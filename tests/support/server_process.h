// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>

namespace support {

// A server's output line without the time stamp that starts each event, "HH:MM:SS.mmm "; nullopt
// for a line that does not start with one.
std::optional<QString> eventOf(const QString &line);

// The port of tank-field's page on loopback, from its event "watching at http://127.0.0.1:PORT/";
// nullopt for any other event.
std::optional<quint16> pagePortOf(const QString &event);

// A game server program (tank-server or tank-field) started on a loopback port of the system's
// choice, unless its arguments name another address or port. Its output goes to a file, read as it
// grows, so that the server never waits for a reader however much it prints; its standard error is
// the test's.
class ServerProcess {
public:
    // setUp runs before the start, e.g. to add arguments or limits.
    explicit ServerProcess(const QString &program, const QStringList &arguments = {},
                           const std::function<void(QProcess &)> &setUp = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // 0 when the server did not say within 30 s where it listens.
    quint16 port() const { return port_; }
    qint64 pid() const { return process_.processId(); }
    QProcess &process() { return process_; }

    // Every line printed so far, as printed.
    QStringList lines();
    // The same without the time stamp that starts a server's event, e.g.
    // "127.0.0.1:40000 connected".
    QStringList events();
    // Waits until `ending`, alone or after a peer ("PEER " + ending), has been printed `count`
    // times in all.
    bool waitForEvents(const QString &ending, int count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The events one by one from the first after the listening line: the next one not taken yet,
    // waited for. A line without a time stamp comes as "<no time stamp> LINE"; when no line
    // comes, a note saying why.
    QString nextEvent(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    void readWholeLines();

    QTemporaryDir folder_;
    QProcess process_;
    quint16 port_ = 0;
    QStringList lines_;
    QStringList events_;
    qint64 readUpTo_ = 0;
    qsizetype taken_ = 0;
};

} // namespace support
