// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field_picture.h"
#include "private_display.h"
#include "server_process.h"
#include "window_pixels.h"
#include "x_tools.h"

#include <QtTest>
#include <chrono>
#include <optional>

using support::clickInWindow;
using support::FieldPicture;
using support::playerColour;
using support::PrivateDisplay;
using support::runXTool;
using support::ServerProcess;
using support::shownWindowOf;
using support::windowPixels;

namespace {

constexpr quint16 kGamePort = 1234;
// Where tank-field's window goes, beside the client's at the top left.
constexpr int kFieldWindowX = 500;
// A machine under load may take its time to show anything.
constexpr int kTimeoutMs = 30000;

} // namespace

// The real client connected to the real tank-field on the game's port, both in an X server of the
// test's own: what the client drives, the field shows.
class FieldEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void fieldShowsTheTankWhereTheClientDrivesIt();

private:
    // The report lines so far, once no new one has come for longer than a tick.
    QStringList settledLines(ServerProcess &field);
};

QStringList FieldEndToEndTest::settledLines(ServerProcess &field)
{
    const auto lines = [&] { return field.events().filter(" line "); };
    QStringList seen = lines();
    QDeadlineTimer deadline(kTimeoutMs);
    while (!deadline.hasExpired()) {
        QTest::qWait(1500);
        const QStringList now = lines();
        if (now == seen)
            return now;
        seen = now;
    }
    return {};
}

void FieldEndToEndTest::fieldShowsTheTankWhereTheClientDrivesIt()
{
    for (const char *tool : {"Xvfb", "xdotool"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    std::optional<PrivateDisplay> display;
    try {
        display.emplace();
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }

    ServerProcess field(TANK_FIELD_PATH, {"--port", QString::number(kGamePort), "--no-web"});
    QCOMPARE(field.port(), kGamePort);
    const quint32 fieldWindow = shownWindowOf(field.pid());
    QVERIFY(fieldWindow != 0);
    runXTool("xdotool",
             {"windowmove", QString::number(fieldWindow), QString::number(kFieldWindowX), "0"});

    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    client.start(TANK_CLIENT_PATH);
    const quint32 clientWindow = shownWindowOf(client.processId());
    QVERIFY(clientWindow != 0);
    const QString clientWindowId = QString::number(clientWindow);

    clickInWindow(clientWindowId, 130, 30); // the address box
    runXTool("xdotool", {"key", "ctrl+a"});
    runXTool("xdotool", {"type", "127.0.0.1"});
    clickInWindow(clientWindowId, 32, 30); // con
    QVERIFY(field.waitForEvents("connected", 1, std::chrono::milliseconds(kTimeoutMs)));

    // A tick or more of driving up, then stopped: the field shows the tank where it stopped.
    const auto driveAndStop = [&] {
        const qsizetype before = field.events().filter(" line ").size();
        clickInWindow(clientWindowId, 226, 30); // start
        QTRY_VERIFY_WITH_TIMEOUT(field.events().filter(" line ").size() > before, kTimeoutMs);
        clickInWindow(clientWindowId, 228, 95); // stop
    };
    static const QRegularExpression tankLine(R"re(line "1048\.0 (\d+)\.0;0\.0"$)re");
    const auto lastHeight = [](const QStringList &lines) {
        return lines.isEmpty() ? -1.0 : tankLine.match(lines.constLast()).captured(1).toDouble();
    };
    // The middle of what shows in the colour of the first player, the only one.
    const auto shownHeight = [&] {
        const std::optional<QPointF> centre =
            FieldPicture(windowPixels(fieldWindow)).centreOf(playerColour(0));
        return centre ? centre->y() : -1000;
    };

    driveAndStop();
    const QStringList first = settledLines(field);
    QVERIFY(!first.isEmpty());
    QVERIFY2(tankLine.match(first.constLast()).hasMatch(), qPrintable(first.constLast()));
    QTRY_VERIFY_WITH_TIMEOUT(shownHeight() > 0, kTimeoutMs);
    const double firstShown = shownHeight();

    driveAndStop();
    const QStringList second = settledLines(field);
    QVERIFY(second.size() > first.size());
    const double driven = lastHeight(second) - lastHeight(first);
    QVERIFY(driven <= -10);
    // As far up on the field as the client drove it, to within a pixel's rounding.
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(shownHeight() - firstShown - driven) < 1.5, kTimeoutMs);

    client.terminate();
    QVERIFY(client.waitForFinished(10000));
    QVERIFY(field.waitForEvents("disconnected", 1, std::chrono::milliseconds(kTimeoutMs)));
}

QTEST_GUILESS_MAIN(FieldEndToEndTest)
#include "tst_field_end_to_end.moc"
