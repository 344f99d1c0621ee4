// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_server.h"
#include "private_display.h"
#include "server_process.h"
#include "x_tools.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <optional>

using support::clickInWindow;
using support::LoopbackServer;
using support::PrivateDisplay;
using support::runXTool;
using support::ServerProcess;

using namespace std::chrono_literals;

namespace {

constexpr std::uint16_t kGamePort = 1234;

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
    std::optional<PrivateDisplay> display_;
    QProcess windowManager_;
};

void RealWindowTest::initTestCase()
{
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "wmctrl"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);

    try {
        display_.emplace();
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
    // What it complains of shows in the test's output, should it not come up.
    windowManager_.setProcessChannelMode(QProcess::ForwardedChannels);
    windowManager_.start("openbox", {"--sm-disable"});
    // A loaded machine may take a while to bring it up.
    QElapsedTimer waited;
    waited.start();
    QByteArray manager;
    while (!(manager = runXTool("wmctrl", {"-m"})).contains("Openbox") && waited.elapsed() < 60000)
        QTest::qWait(100);
    QVERIFY2(manager.contains("Openbox"), manager.constData());
}

void RealWindowTest::cleanupTestCase()
{
    windowManager_.terminate();
    windowManager_.waitForFinished();
    display_.reset();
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
    // The locale as the build compiled it: the client reads its decimal symbol from there.
    environment.insert("LOCPATH", TEST_LOCALE_PATH);
    environment.insert("LC_ALL", locale);
    client.setProcessEnvironment(environment);
    // What the client says (a sanitizer's report, say) shows in the test's output.
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    client.start(TANK_CLIENT_PATH);
    // Found by its class: the title's legacy form depends on the locale's character set.
    const QString window = QString::fromLatin1(
        runXTool("xdotool", {"search", "--sync", "--onlyvisible", "--class", "tank-client"})
            .split('\n')
            .value(0));
    QVERIFY2(!window.isEmpty(), "no window of tank-client");
    const QString title = QString::fromUtf8(runXTool("wmctrl", {"-l"}));
    QVERIFY2(title.contains(
                 QRegularExpression(QString("^0x0*%1 .* Клиент$").arg(window.toULongLong(), 0, 16),
                                    QRegularExpression::MultilineOption)),
             qPrintable(title));

    clickInWindow(window, 130, 30); // the address box
    runXTool("xdotool", {"key", "ctrl+a"});
    runXTool("xdotool", {"type", "127.0.0.1"});
    clickInWindow(window, 32, 30); // con
    LoopbackServer::Peer peer = server->accept();
    QVERIFY(peer.isValid());

    clickInWindow(window, 226, 30); // start
    const QByteArray firstTick = line("1048.0 246.0;0.0");
    QCOMPARE(QByteArray::fromStdString(peer.read(firstTick.size(), 3s)), firstTick);
    const QByteArray secondTick = line("1048.0 236.0;0.0");
    QCOMPARE(QByteArray::fromStdString(peer.read(secondTick.size(), 3s)), secondTick);

    clickInWindow(window, 228, 95); // stop
    clickInWindow(window, 147, 95); // gun
    // A drive tick may still have come between the second one and the stop.
    QByteArray shellTick = QByteArray::fromStdString(peer.readLine(2500ms));
    if (shellTick.startsWith("10"))
        shellTick = QByteArray::fromStdString(peer.readLine(2500ms));
    QString fromTheTank = "^1148#0 (176|206)#0;0#0\r\n$";
    fromTheTank.replace('#', QRegularExpression::escape(separator));
    QVERIFY2(QRegularExpression(fromTheTank).match(QString::fromLatin1(shellTick)).hasMatch(),
             shellTick.constData());

    runXTool("wmctrl", {"-i", "-c", window}); // the window manager's close box
    QVERIFY(client.waitForFinished(10000));
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 0);
    QVERIFY(peer.seesEndOfStream());
}

void RealWindowTest::fieldStopsAsByCtrlCWhenItsWindowIsClosed()
{
    ServerProcess field(TANK_FIELD_PATH, {"--no-web"});
    QVERIFY(field.port() != 0);
    const QString window = QString::fromLatin1(
        runXTool("xdotool", {"search", "--sync", "--onlyvisible", "--class", "tank-field"})
            .split('\n')
            .value(0));
    QVERIFY2(!window.isEmpty(), "no window of tank-field");

    runXTool("wmctrl", {"-i", "-c", window});
    QVERIFY(field.process().waitForFinished(10000));
    QCOMPARE(field.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(field.process().exitCode(), 0);
    QCOMPARE(field.events().constLast(), "stopped by closing the window");
}

QTEST_GUILESS_MAIN(RealWindowTest)
#include "tst_real_window.moc"
