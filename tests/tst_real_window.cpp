// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_server.h"
#include "server_process.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr std::uint16_t kGamePort = 1234;

// Runs one of the X tools to its end and gives what it printed.
QByteArray run(const QString &program, const QStringList &arguments, int timeoutMs = 20000)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return tool.readAllStandardOutput().trimmed();
}

void click(const QString &window, int x, int y)
{
    run("xdotool",
        {"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"});
}

} // namespace

// The real programs in a real X server with a window manager, driven by pointer and keyboard
// as a user would.
class RealWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reportsToTheServerAndEndsWhenClosed_data();
    void reportsToTheServerAndEndsWhenClosed();
    void fieldStopsAsByCtrlCWhenItsWindowIsClosed();

private:
    QProcess display_;
    QProcess windowManager_;
    QString displayName_;
};

void RealWindowTest::initTestCase()
{
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "wmctrl"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);

    // Their complaints show in the test's output, should either not come up.
    display_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_.setProcessChannelMode(QProcess::ForwardedChannels);
    // Xvfb picks a free display and prints its number once it accepts clients.
    display_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    QVERIFY(display_.waitForReadyRead(60000));
    displayName_ = ":" + QString::fromLatin1(display_.readLine().trimmed());
    qputenv("DISPLAY", displayName_.toLatin1());

    windowManager_.start("openbox", {"--sm-disable"});
    // A loaded machine may take a while to bring both up.
    QElapsedTimer waited;
    waited.start();
    QByteArray manager;
    while (!(manager = run("wmctrl", {"-m"})).contains("Openbox") && waited.elapsed() < 60000)
        QTest::qWait(100);
    QVERIFY2(manager.contains("Openbox"), manager.constData());
}

void RealWindowTest::cleanupTestCase()
{
    for (QProcess *process : {&windowManager_, &display_}) {
        process->terminate();
        process->waitForFinished();
    }
}

void RealWindowTest::reportsToTheServerAndEndsWhenClosed_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");

    QTest::newRow("decimal point") << "C.UTF-8"
                                   << ".";
    QTest::newRow("decimal comma") << "de_DE.UTF-8"
                                   << ",";
}

void RealWindowTest::reportsToTheServerAndEndsWhenClosed()
{
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    std::optional<LoopbackServer> server;
    try {
        server.emplace(kGamePort);
    } catch (const std::exception &taken) {
        QFAIL(
            qPrintable(QString("the client connects to port 1234, which another program holds (%1)")
                           .arg(taken.what())));
    }
    const auto line = [&](const char *text) {
        return QByteArray(text).replace('.', separator.toLatin1()) + "\r\n";
    };

    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    // The locale as the build compiled it: the client reads its decimal symbol from there.
    environment.insert("LOCPATH", TEST_LOCALE_PATH);
    environment.insert("LC_ALL", locale);
    client.setProcessEnvironment(environment);
    // What the client says (a sanitizer's report, say) shows in the test's output.
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    client.start(TANK_CLIENT_PATH);
    // Found by its class: the title's legacy form depends on the locale's character set.
    const QString window = QString::fromLatin1(
        run("xdotool", {"search", "--sync", "--onlyvisible", "--class", "tank-client"})
            .split('\n')
            .value(0));
    QVERIFY2(!window.isEmpty(), "no window of tank-client");
    const QString title = QString::fromUtf8(run("wmctrl", {"-l"}));
    QVERIFY2(title.contains(
                 QRegularExpression(QString("^0x0*%1 .* Клиент$").arg(window.toULongLong(), 0, 16),
                                    QRegularExpression::MultilineOption)),
             qPrintable(title));

    click(window, 130, 30); // the address box
    run("xdotool", {"key", "ctrl+a"});
    run("xdotool", {"type", "127.0.0.1"});
    click(window, 32, 30); // con
    LoopbackServer::Peer peer = server->accept();
    QVERIFY(peer.isValid());

    click(window, 226, 30); // start
    const QByteArray firstTick = line("1048.0 246.0;0.0");
    QCOMPARE(QByteArray::fromStdString(peer.read(firstTick.size(), 3s)), firstTick);
    const QByteArray secondTick = line("1048.0 236.0;0.0");
    QCOMPARE(QByteArray::fromStdString(peer.read(secondTick.size(), 3s)), secondTick);

    click(window, 228, 95); // stop
    click(window, 147, 95); // gun
    // A drive tick may still have come between the second one and the stop.
    QByteArray shellTick = QByteArray::fromStdString(peer.readLine(2500ms));
    if (shellTick.startsWith("10"))
        shellTick = QByteArray::fromStdString(peer.readLine(2500ms));
    QString fromTheTank = "^1148#0 (176|206)#0;0#0\r\n$";
    fromTheTank.replace('#', QRegularExpression::escape(separator));
    QVERIFY2(QRegularExpression(fromTheTank).match(QString::fromLatin1(shellTick)).hasMatch(),
             shellTick.constData());

    run("wmctrl", {"-i", "-c", window}); // the window manager's close box
    QVERIFY(client.waitForFinished(10000));
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 0);
    QVERIFY(peer.seesEndOfStream());
}

void RealWindowTest::fieldStopsAsByCtrlCWhenItsWindowIsClosed()
{
    ServerProcess field(TANK_FIELD_PATH, {}, [](QProcess &process) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(environment);
    });
    QVERIFY(field.port() != 0);
    const QString window = QString::fromLatin1(
        run("xdotool", {"search", "--sync", "--onlyvisible", "--class", "tank-field"})
            .split('\n')
            .value(0));
    QVERIFY2(!window.isEmpty(), "no window of tank-field");

    run("wmctrl", {"-i", "-c", window});
    QVERIFY(field.process().waitForFinished(10000));
    QCOMPARE(field.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(field.process().exitCode(), 0);
    QCOMPARE(field.events().constLast(), "stopped by closing the window");
}

QTEST_GUILESS_MAIN(RealWindowTest)
#include "tst_real_window.moc"
