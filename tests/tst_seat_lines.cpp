// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "page_seat.h"
#include "private_display.h"
#include "server_process.h"
#include "window_pixels.h"
#include "x_tools.h"

#include <QtTest>
#include <functional>
#include <optional>

using support::clickInWindow;
using support::PageSeat;
using support::PrivateDisplay;
using support::runXTool;
using support::ServerProcess;

namespace {

constexpr quint16 kGamePort = 1234;
// A machine under load may take its time to show anything.
constexpr int kTimeoutMs = 30000;
// The centre of the client's dial, in its window.
constexpr int kDialX = 76;
constexpr int kDialY = 95;

// A player's hand at the real client's window: each drag on the dial starts at its centre.
class ClientHand {
public:
    explicit ClientHand(quint32 window)
        : window_(QString::number(window))
    {
    }

    void drag(int dx, int dy) const
    {
        runXTool("xdotool",
                 {"mousemove", "--window", window_, QString::number(kDialX),
                  QString::number(kDialY), "mousedown", "1", "mousemove", "--window", window_,
                  QString::number(kDialX + dx), QString::number(kDialY + dy), "mouseup", "1"});
    }
    void start() const { clickInWindow(window_, 226, 30); }
    void gun() const { clickInWindow(window_, 147, 95); }
    void stop() const { clickInWindow(window_, 228, 95); }
    void connect() const
    {
        clickInWindow(window_, 130, 30); // the address box
        runXTool("xdotool", {"key", "ctrl+a"});
        runXTool("xdotool", {"type", "127.0.0.1"});
        clickInWindow(window_, 32, 30); // con
    }

private:
    QString window_;
};

// What one player sent, from the field's log: the tank's lines and the shell's, each in order.
struct Sent {
    QStringList tank;
    QStringList shell;
};

Sent sentBy(ServerProcess &field, const QString &peer, const QString &playerNumber)
{
    Sent sent;
    const QString prefix = peer + " line \"";
    for (const QString &event : field.events()) {
        if (!event.startsWith(prefix))
            continue;
        const QString line = event.mid(prefix.size()).chopped(1);
        (line.startsWith(playerNumber + '0') ? sent.tank : sent.shell) << line;
    }
    return sent;
}

QString peerOfFirstConnection(ServerProcess &field)
{
    for (const QString &event : field.events())
        if (event.endsWith(" connected"))
            return event.section(' ', 0, 0);
    return {};
}

// A step for each player, taken once its tank has sent `afterTankLines` lines.
struct Step {
    int afterTankLines;
    std::function<void()> client;
    std::function<void()> seat;
};

} // namespace

// The real client in an X server of the test's own and a seat on tank-field's page, driven
// through the same drags and presses: the game gets the same lines from both, byte for byte.
class SeatLinesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aSeatSendsWhatTheClientSends_data();
    void aSeatSendsWhatTheClientSends();

private:
    std::optional<PrivateDisplay> display_;
};

void SeatLinesTest::initTestCase()
{
    for (const char *tool : {"Xvfb", "xdotool"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    try {
        display_.emplace();
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
}

void SeatLinesTest::aSeatSendsWhatTheClientSends_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");

    QTest::newRow("decimal point") << "C.UTF-8"
                                   << ".";
    QTest::newRow("decimal comma") << "de_DE.UTF-8"
                                   << ",";
}

void SeatLinesTest::aSeatSendsWhatTheClientSends()
{
    QFETCH(QString, locale);
    QFETCH(QString, separator);

    // Both on this machine's regional settings, as the locales the build compiled.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LOCPATH", TEST_LOCALE_PATH);
    environment.insert("LC_ALL", locale);
    ServerProcess field(TANK_FIELD_PATH,
                        {"--port", QString::number(kGamePort), "--no-window", "--web-port", "0"},
                        [&](QProcess &process) { process.setProcessEnvironment(environment); });
    QCOMPARE(field.port(), kGamePort);
    std::optional<quint16> pagePort;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString &event : field.events())
                pagePort = pagePort ? pagePort : support::pagePortOf(event);
            return pagePort.has_value();
        }(),
        kTimeoutMs);

    QProcess client;
    client.setProcessEnvironment(environment);
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    client.start(TANK_CLIENT_PATH);
    const quint32 window = support::shownWindowOf(client.processId());
    QVERIFY(window != 0);
    const ClientHand hand(window);
    hand.connect();
    QTRY_VERIFY_WITH_TIMEOUT(!peerOfFirstConnection(field).isEmpty(), kTimeoutMs);
    const QString clientPeer = peerOfFirstConnection(field);

    PageSeat seat(*pagePort);
    QVERIFY(seat.waitConnected());
    QVERIFY(seat.join("1").contains("seat"));

    // Heading 90 for three ticks, then a drag to 45 and a shot, and "stop" two ticks later; each
    // player's step right after its own tick, so that both take it between the same two ticks.
    const std::vector<Step> steps{
        {0,
         [&] {
             hand.drag(20, 0);
             hand.start();
         },
         [&] {
             seat.turn(20, 0);
             seat.press("start");
         }},
        {3,
         [&] {
             hand.drag(20, -20);
             hand.gun();
         },
         [&] {
             seat.turn(20, -20);
             seat.press("gun");
         }},
        {5, [&] { hand.stop(); }, [&] { seat.press("stop"); }},
    };
    std::size_t clientDone = 0;
    std::size_t seatDone = 0;
    const auto flightOver = [&](const Sent &sent) {
        return !sent.shell.isEmpty() && sent.shell.constLast().contains(" -");
    };
    QDeadlineTimer deadline(60000);
    for (;;) {
        const Sent byClient = sentBy(field, clientPeer, "1");
        const Sent bySeat = sentBy(field, seat.peer(), "1");
        if (clientDone < steps.size() && byClient.tank.size() >= steps[clientDone].afterTankLines)
            steps[clientDone++].client();
        if (seatDone < steps.size() && bySeat.tank.size() >= steps[seatDone].afterTankLines)
            steps[seatDone++].seat();
        if (clientDone == steps.size() && seatDone == steps.size() && flightOver(byClient) &&
            flightOver(bySeat))
            break;
        QVERIFY2(!deadline.hasExpired(), "the flights did not end within a minute");
        QTest::qWait(20);
    }
    // A tick that was due as the flight ended.
    QTest::qWait(1200);

    const Sent byClient = sentBy(field, clientPeer, "1");
    const Sent bySeat = sentBy(field, seat.peer(), "1");
    QCOMPARE(bySeat.tank, byClient.tank);
    QCOMPARE(bySeat.shell, byClient.shell);
    const auto local = [&](QString line) { return line.replace('.', separator); };
    QCOMPARE(byClient.tank, (QStringList{local("1058.0 256.0;90.0"), local("1068.0 256.0;90.0"),
                                         local("1078.0 256.0;90.0"), local("1085.1 248.9;45.0"),
                                         local("1092.1 241.9;45.0")}));
    QCOMPARE(byClient.shell.size(), 13);
    QCOMPARE(byClient.shell.constFirst(), local("1199.2 234.8;45.0"));
    QVERIFY(!field.events().join('\n').contains("(implausible)"));

    client.terminate();
    QVERIFY(client.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(SeatLinesTest)
#include "tst_seat_lines.moc"
