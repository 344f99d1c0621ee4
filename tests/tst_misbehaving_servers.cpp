// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "error_boxes.h"
#include "process_status.h"
#include "window_fixture.h"

#include <QElapsedTimer>
#include <QtTest>
#include <unistd.h>

using support::ConnectedWindow;
using support::ErrorBoxes;

using namespace std::chrono_literals;

class MisbehavingServersTest : public QObject {
    Q_OBJECT

private slots:
    void deliversEveryLineInOrderToAServerThatReadsOnlyAtTheEnd();
    void discardsAFloodFromTheServerWithFlatMemory();
    void resetDuringADriveAndAFlightStopsOnlyTheDrive();
};

void MisbehavingServersTest::deliversEveryLineInOrderToAServerThatReadsOnlyAtTheEnd()
{
    ConnectedWindow window;
    ErrorBoxes boxes;
    window.Timer1->setEnabled(true);
    constexpr int kTicks = 3000;

    for (int tick = 0; tick < kTicks; ++tick)
        window.Timer1Timer();

    QVERIFY(window.Timer1->isEnabled());
    // Nothing was lost on the way: the server, reading at last, gets every line in order.
    const QByteArray all = QByteArray::fromStdString(window.peer.read(1 << 20, 500ms));
    const QByteArrayList lines = all.split('\n');
    QCOMPARE(lines.size(), kTicks + 1);
    QCOMPARE(lines.front(), "1048.0 246.0;0.0\r");
    QCOMPARE(lines[kTicks - 1], "1048.0 -29744.0;0.0\r");
}

void MisbehavingServersTest::discardsAFloodFromTheServerWithFlatMemory()
{
    ConnectedWindow window;
    const std::string chunk(64 << 10, 'x');
    constexpr std::size_t kFlood = 64 << 20;
    const long before = support::residentKiB(getpid());
    QElapsedTimer clock;
    clock.start();

    // The server can only go on sending while the client takes the bytes in.
    for (std::size_t sent = 0; sent < kFlood; sent += window.peer.offer(chunk)) {
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString("%1 bytes sent").arg(sent)));
        QVERIFY(window.IdTCPClient1.connected());
    }

    const long grown = support::residentKiB(getpid()) - before;
    QVERIFY2(grown < 8 << 10, qPrintable(QString("grew by %1 KiB").arg(grown)));
    window.IdTCPClient1.writeLine(u"still fine");
    QCOMPARE(window.peer.read(12), "still fine\r\n");
}

void MisbehavingServersTest::resetDuringADriveAndAFlightStopsOnlyTheDrive()
{
    ConnectedWindow window;
    ErrorBoxes boxes;
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    QTest::mouseClick(window.Button4, Qt::LeftButton);
    window.resetByTheServer();

    emit window.Timer1->tick();
    emit window.Timer2->tick();
    emit window.Timer1->tick();

    QVERIFY(!window.Timer1->isEnabled());
    QVERIFY(window.Timer2->isEnabled());
    // The drive tick met the reset; the flight tick meets the send refused after it.
    QCOMPARE(boxes.texts(), QStringList{"Socket Error # 32\nBroken pipe."});
    QCOMPARE(window.Image1->Position().y, 236.0f);
    QCOMPARE(window.Ellipse1->Position().y, 226.0f);
}

QTEST_MAIN(MisbehavingServersTest)
#include "tst_misbehaving_servers.moc"
