// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_server.h"
#include "private_display.h"
#include "server_process.h"
#include "x_tools.h"

#include <QElapsedTimer>
#include <QMap>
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

// The first shown window of the program of class `windowClass`, found by the window manager.
QString windowOf(const char *windowClass)
{
    return QString::fromLatin1(
        runXTool("xdotool", {"search", "--sync", "--onlyvisible", "--class", windowClass})
            .split('\n')
            .value(0));
}

// Where the window stands on the screen, its frame left out.
QRect geometryOf(const QString &window)
{
    QMap<QString, int> values;
    for (const QByteArray &line :
         runXTool("xdotool", {"getwindowgeometry", "--shell", window}).split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() == 2)
            values.insert(QString::fromLatin1(pair[0]), pair[1].toInt());
    }
    return {values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT")};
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
    void makeRunPutsTheWindowsSideBySide();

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

// As `make run` starts them: the client at the screen's left, the field's window beside it in the
// rest of the screen, neither over the other.
void RealWindowTest::makeRunPutsTheWindowsSideBySide()
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(RUN_WITH_SERVER_PATH, {TANK_CLIENT_PATH, TANK_FIELD_PATH, "--no-web"});
    const QString client = windowOf("tank-client");
    const QString field = windowOf("tank-field");
    QVERIFY2(!client.isEmpty() && !field.isEmpty(), "no window of tank-client or tank-field");

    const QRect screen(0, 0, 1920, 1080);
    QRect clientPlace;
    QRect fieldPlace;
    const auto placesText = [&] {
        const auto text = [](const QRect &place) {
            return QString("%1,%2 %3x%4")
                .arg(place.x())
                .arg(place.y())
                .arg(place.width())
                .arg(place.height());
        };
        return QString("client at %1, field at %2").arg(text(clientPlace), text(fieldPlace));
    };
    // The client at the top left, the field right beside it, over most of the screen's height.
    const auto sideBySide = [&] {
        clientPlace = geometryOf(client);
        fieldPlace = geometryOf(field);
        return screen.contains(clientPlace) && screen.contains(fieldPlace) &&
               clientPlace.left() < 50 && clientPlace.top() < 100 &&
               clientPlace.right() < fieldPlace.left() &&
               fieldPlace.left() < clientPlace.right() + 100 &&
               fieldPlace.height() > screen.height() * 8 / 10;
    };
    // The window manager frames and places them once they show.
    QTRY_VERIFY2_WITH_TIMEOUT(sideBySide(), qPrintable(placesText()), 10000);

    runXTool("wmctrl", {"-i", "-c", client});
    QVERIFY(run.waitForFinished(10000));
    QCOMPARE(run.exitCode(), 0);
}

QTEST_GUILESS_MAIN(RealWindowTest)
#include "tst_real_window.moc"
