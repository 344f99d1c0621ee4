// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// Runs scripts/run-with-server, as make run does, with a stand-in client and the real tank-server
// or tank-field on an ephemeral loopback port.

#include "process_status.h"
#include "server_process.h"

#include <QtNetwork>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int waitMs = 10000;

// The script in a process group of its own, as a terminal runs a foreground command, so that a
// Ctrl-C reaches the script, its client and its server alike.
class Run {
public:
    // With a server of the test's own when serverBody is given: a script that may run either
    // server program.
    Run(const QString &clientBody, const QStringList &serverArguments,
        const QProcessEnvironment &environment, const QString &serverBody = {})
    {
        const QString client = script("client", clientBody);
        const QString server =
            serverBody.isEmpty() ? TANK_SERVER_PATH : script("server", serverBody);

        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setChildProcessModifier([] {
            ::setpgid(0, 0);
            // A terminal's command takes Ctrl-C, even where this test was started ignoring it.
            ::signal(SIGINT, SIG_DFL);
        });
        process.start(RUN_WITH_SERVER_PATH, QStringList{client, server} + serverArguments);
        if (process.waitForStarted(waitMs))
            group_ = pid_t(process.processId());
    }

    ~Run()
    {
        if (group_ > 0 && anyLeft()) {
            ::kill(-group_, SIGKILL);
            process.waitForFinished(waitMs);
        }
    }

    // Waits for a line of output that contains text; returns the lines up to and including it.
    QStringList linesUntil(const QString &text)
    {
        QStringList lines;
        QDeadlineTimer deadline(waitMs);
        while (!deadline.hasExpired()) {
            while (process.canReadLine()) {
                lines << QString::fromUtf8(process.readLine()).chopped(1);
                if (lines.last().contains(text))
                    return lines;
            }
            if (process.state() == QProcess::NotRunning)
                break;
            process.waitForReadyRead(int(deadline.remainingTime()));
        }
        return lines << "<no line with '" + text + "'>";
    }

    // Every line once the script has ended.
    QStringList linesToEnd()
    {
        process.waitForFinished(waitMs);
        return QString::fromUtf8(process.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // True while any process of the run, the server in particular, still runs. A zombie has
    // ended and waits only for its parent: LeakSanitizer's tracer, orphaned at the server's exit,
    // stays one where the machine's first process does not reap.
    bool anyLeft() const { return support::groupRuns(group_); }

    void pressCtrlC() const { ::kill(-group_, SIGINT); }

    QProcess process;

private:
    QString script(const QString &name, const QString &body)
    {
        QFile file(scratch.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + body.toUtf8() + '\n');
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file.fileName();
    }

    QTemporaryDir scratch;
    // The script's process id, which names the group; kept, as QProcess forgets it at the end.
    pid_t group_ = 0;
};

QProcessEnvironment withDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The stand-in client shows nothing: any value passes the script's check.
    environment.insert("DISPLAY", ":0");
    environment.remove("WAYLAND_DISPLAY");
    return environment;
}

QString strip(const QString &stamped)
{
    return support::eventOf(stamped).value_or(stamped);
}

} // namespace

class RunWithServerTest : public QObject {
    Q_OBJECT

private slots:
    void stopsItsServerHoweverTheClientEnds_data();
    void stopsItsServerHoweverTheClientEnds();
    void stopsItsServerOnCtrlC();
    void runsTankFieldThatWarnsBeforeItListens();
    void usesAServerAlreadyListening_data();
    void usesAServerAlreadyListening();
    void refusesToRunWithoutADisplay();
    void checksItsArguments_data();
    void checksItsArguments();
    void runsNoClientWhenTheServerCannotStart();
};

void RunWithServerTest::stopsItsServerHoweverTheClientEnds_data()
{
    QTest::addColumn<QString>("clientEnd");
    QTest::addColumn<int>("status");

    QTest::newRow("window closed") << "exit 0" << 0;
    QTest::newRow("client fails") << "exit 3" << 3;
    QTest::newRow("client crashes") << "kill -SEGV $$" << 128 + SIGSEGV;
}

void RunWithServerTest::stopsItsServerHoweverTheClientEnds()
{
    QFETCH(QString, clientEnd);
    QFETCH(int, status);

    Run run("echo client started\n" + clientEnd, {"--port", "0"}, withDisplay());
    const QStringList lines = run.linesToEnd();

    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), status);
    // Between the client's line and the server's last one the shell may name a crash.
    // The server's date and name come first.
    QVERIFY2(lines.size() >= 5, qPrintable(lines.join('\n')));
    QVERIFY2(strip(lines[2]).startsWith("listening on 127.0.0.1:"), qPrintable(lines[2]));
    QCOMPARE(lines[3], "client started");
    QCOMPARE(strip(lines.last()), "stopped by SIGTERM");
    QVERIFY(!run.anyLeft());
}

void RunWithServerTest::stopsItsServerOnCtrlC()
{
    Run run("echo client started\nexec sleep 60", {"--port", "0"}, withDisplay());
    QCOMPARE(run.linesUntil("client started").last(), "client started");

    run.pressCtrlC();
    const QStringList lines = run.linesToEnd();

    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 128 + SIGINT);
    // The server takes the Ctrl-C itself; the script's own stop may reach it first.
    static const QRegularExpression stopped(R"(^stopped by SIG(INT|TERM)$)");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(stopped.match(strip(lines[0])).hasMatch(), qPrintable(lines[0]));
    QVERIFY(!run.anyLeft());
}

// make run's server where there is a display: a Qt program, which may warn about the desktop
// session before it says that it listens.
void RunWithServerTest::runsTankFieldThatWarnsBeforeItListens()
{
    Run run("echo client started", {"--address", "127.0.0.1", "--port", "0", "--no-web"},
            withDisplay(), "echo 'Qt: a warning' >&2\nexec '" TANK_FIELD_PATH "' \"$@\"");
    const QStringList lines = run.linesToEnd();

    QCOMPARE(run.process.exitCode(), 0);
    // Qt may add warnings of its own, on this machine's session and platform.
    const qsizetype listening = lines.indexOf(QRegularExpression("^.* listening on 127.0.0.1:.*$"));
    QVERIFY2(listening > 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines[0], "Qt: a warning");
    QVERIFY2(lines.indexOf("client started") > listening, qPrintable(lines.join('\n')));
    QCOMPARE(strip(lines.last()), "stopped by SIGTERM");
    QVERIFY(!run.anyLeft());
}

void RunWithServerTest::usesAServerAlreadyListening_data()
{
    QTest::addColumn<QString>("clientEnd");
    QTest::addColumn<int>("status");

    QTest::newRow("window closed") << "exit 0" << 0;
    QTest::newRow("client fails") << "exit 3" << 3;
}

void RunWithServerTest::usesAServerAlreadyListening()
{
    QFETCH(QString, clientEnd);
    QFETCH(int, status);

    QTcpServer occupant;
    QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(occupant.serverPort());

    Run run("echo client started\n" + clientEnd, {"--port", port}, withDisplay());
    const QStringList lines = run.linesToEnd();

    QCOMPARE(run.process.exitCode(), status);
    QCOMPARE(lines, (QStringList{"tank-server: cannot listen on 127.0.0.1:" + port +
                                     ": Address already in use",
                                 "run-with-server: a server is already listening there; the "
                                 "client will use it",
                                 "client started"}));
    QVERIFY(occupant.isListening());
    QVERIFY(!run.anyLeft());
}

void RunWithServerTest::refusesToRunWithoutADisplay()
{
    QProcessEnvironment environment = withDisplay();
    environment.remove("DISPLAY");

    Run run("echo client started", {"--port", "0"}, environment);
    const QStringList lines = run.linesToEnd();

    QCOMPARE(run.process.exitCode(), 1);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains("DISPLAY") && lines[0].contains("WAYLAND_DISPLAY"),
             qPrintable(lines[0]));
    QVERIFY(!run.anyLeft());
}

void RunWithServerTest::checksItsArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("complaint");

    const QString tooFew = "run-with-server: needs a client and a server to run";
    QTest::newRow("none") << QStringList() << tooFew;
    QTest::newRow("no server") << QStringList{"true"} << tooFew;
    QTest::newRow("client not found")
        << QStringList{"/nonexistent/tank-client", TANK_SERVER_PATH}
        << "run-with-server: cannot run '/nonexistent/tank-client': not an executable program";
    QTest::newRow("server a folder")
        << QStringList{"true", "/"} << "run-with-server: cannot run '/': not an executable program";
}

void RunWithServerTest::checksItsArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, complaint);

    QProcess process;
    process.setProcessEnvironment(withDisplay());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(RUN_WITH_SERVER_PATH, arguments);
    QVERIFY(process.waitForFinished(waitMs));

    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(process.readAll()).split('\n', Qt::SkipEmptyParts),
             (QStringList{complaint, "Usage: run-with-server CLIENT SERVER [SERVER-ARGUMENT...]"}));
}

void RunWithServerTest::runsNoClientWhenTheServerCannotStart()
{
    Run run("echo client started", {"--port", "none"}, withDisplay());
    const QStringList lines = run.linesToEnd();

    QCOMPARE(run.process.exitCode(), 1);
    QVERIFY2(!lines.isEmpty() && lines.first().startsWith("tank-server: --port needs a number"),
             qPrintable(lines.join('\n')));
    QVERIFY2(!lines.contains("client started"), qPrintable(lines.join('\n')));
    QCOMPARE(lines.last(), "run-with-server: the server did not start (exit status 2)");
    QVERIFY(!run.anyLeft());
}

QTEST_GUILESS_MAIN(RunWithServerTest)
#include "tst_run_with_server.moc"
