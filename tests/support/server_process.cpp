// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace support {

namespace {

// Generous: a sanitizer build on a loaded machine, and tank-field's first frame, take their time.
constexpr int kListeningWaitMs = 30000;
constexpr int kEndWaitMs = 5000;

} // namespace

std::optional<QString> eventOf(const QString &line)
{
    static const QRegularExpression stamped(R"(^\d\d:\d\d:\d\d\.\d\d\d (.*)$)");
    const QRegularExpressionMatch match = stamped.match(line);
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

std::optional<quint16> pagePortOf(const QString &event)
{
    static const QRegularExpression watching(R"(^watching at http://127\.0\.0\.1:(\d+)/$)");
    const QRegularExpressionMatch match = watching.match(event);
    return match.hasMatch() ? std::optional(match.captured(1).toUShort()) : std::nullopt;
}

ServerProcess::ServerProcess(const QString &program, const QStringList &arguments,
                             const std::function<void(QProcess &)> &setUp)
{
    process_.setStandardOutputFile(folder_.filePath("output"));
    // What goes wrong in the server, a sanitizer's report among it, shows in the test's output.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setProgram(program);
    // On loopback unless the test says otherwise: a later option overrides an earlier one.
    process_.setArguments(QStringList{"--address", "127.0.0.1", "--port", "0"} + arguments);
    if (setUp)
        setUp(process_);
    process_.start();

    static const QRegularExpression listening(R"(^listening on [\d.]+:(\d+)$)");
    QDeadlineTimer deadline(kListeningWaitMs);
    while (port_ == 0 && !deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
        // After the lines that name the date and the program.
        const QStringList seen = events();
        for (qsizetype event = 0; event < seen.size() && port_ == 0; ++event) {
            if (const QRegularExpressionMatch match = listening.match(seen[event]);
                match.hasMatch()) {
                port_ = match.captured(1).toUShort();
                taken_ = event + 1;
            }
        }
        if (port_ == 0)
            QThread::msleep(10);
    }
    // What the server said instead, so that a test that fails on it shows why.
    if (port_ == 0) {
        qWarning(
            "%s did not say where it listens (%s, exit code %d); it printed:", qPrintable(program),
            process_.state() == QProcess::NotRunning ? "ended" : "still running",
            process_.exitCode());
        for (const QString &line : lines())
            qWarning("  %s", qPrintable(line));
    }
}

ServerProcess::~ServerProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kEndWaitMs);
    }
}

QStringList ServerProcess::lines()
{
    readWholeLines();
    return lines_;
}

QStringList ServerProcess::events()
{
    readWholeLines();
    return events_;
}

void ServerProcess::readWholeLines()
{
    QFile output(folder_.filePath("output"));
    if (!output.open(QIODevice::ReadOnly) || !output.seek(readUpTo_))
        return;
    const QByteArray grown = output.readAll();
    // Only whole lines: the server may be in the middle of one.
    const qsizetype end = grown.lastIndexOf('\n') + 1;
    readUpTo_ += end;
    for (const QByteArray &line : grown.left(end).split('\n')) {
        if (line.isEmpty())
            continue;
        lines_ << QString::fromLatin1(line);
        events_ << eventOf(lines_.constLast()).value_or(lines_.constLast());
    }
}

bool ServerProcess::waitForEvents(const QString &ending, int count,
                                  std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    for (;;) {
        int seen = 0;
        for (const QString &event : events())
            if (event == ending || event.endsWith(' ' + ending))
                ++seen;
        if (seen >= count)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

QString ServerProcess::nextEvent(std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    for (;;) {
        // Asked before reading, so that lines printed just before the end are not missed.
        const bool ended = process_.state() == QProcess::NotRunning;
        readWholeLines();
        if (taken_ < lines_.size())
            break;
        if (ended)
            return "<server ended>";
        if (deadline.hasExpired())
            return QString("<no line within %1 ms>").arg(timeout.count());
        QThread::msleep(10);
    }
    const QString &line = lines_[taken_++];
    return eventOf(line).value_or("<no time stamp> " + line);
}

} // namespace support
