// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "no_display.h"
#include "page_viewer.h"
#include "server_process.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtTest>
#include <memory>
#include <optional>

using support::PageViewer;
using support::runWithoutDisplay;
using support::ServerProcess;

namespace {

constexpr int kTimeoutMs = 20000;
// This machine's address on the LAN: the test's namespace holds it (run-in-own-network --lan).
const QString kLanAddress = QString(LAN_ADDRESS).section('/', 0, 0);

// A player's client on another machine of the LAN, which reaches this one at its LAN address.
std::unique_ptr<QTcpSocket> playerAt(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress(kLanAddress), port);
    if (!socket->waitForConnected(kTimeoutMs))
        qFatal("cannot reach %s:%u: %s", qPrintable(kLanAddress), port,
               qPrintable(socket->errorString()));
    return socket;
}

void report(QTcpSocket &player, const QByteArray &line)
{
    player.write(line + "\r\n");
    player.waitForBytesWritten(kTimeoutMs);
}

// The last value under `key` of the frames that the viewer has had; undefined before any.
QJsonValue lastOf(const PageViewer &viewer, const QString &key)
{
    for (qsizetype i = viewer.messages().size() - 1; i >= 0; --i)
        if (const QJsonObject frame = viewer.message(i); frame.contains(key))
            return frame.value(key);
    return QJsonValue::Undefined;
}

} // namespace

// tank-field as a host starts it, without --address, on a machine on a LAN, which the test's own
// network namespace stands for: the players on the LAN can join, and the window's text, the page
// and the terminal say where.
class LanHostTest : public QObject {
    Q_OBJECT

private slots:
    void servesTheLanByDefaultAndSaysWhereToJoin();
};

void LanHostTest::servesTheLanByDefaultAndSaysWhereToJoin()
{
    // The client's own port, which is free in the test's namespace.
    ServerProcess field(TANK_FIELD_PATH, {"--port", "1234", "--no-window", "--web-port", "0"},
                        [](QProcess &process) {
                            runWithoutDisplay(process);
                            QStringList arguments = process.arguments();
                            arguments.removeAt(arguments.indexOf("--address") + 1);
                            arguments.removeAll("--address");
                            process.setArguments(arguments);
                        });
    QCOMPARE(field.port(), 1234);
    QVERIFY(field.events().contains("listening on 0.0.0.0:1234"));
    QCOMPARE(field.nextEvent(), "join at " + kLanAddress + ", port 1234");
    static const QRegularExpression watching(R"(^watching at http://([\d.]+):(\d+)/$)");
    const QRegularExpressionMatch page = watching.match(field.nextEvent());
    QVERIFY(page.hasMatch());
    QCOMPARE(page.captured(1), kLanAddress);
    const quint16 pagePort = page.captured(2).toUShort();

    // A player joins at the LAN's address.
    const std::unique_ptr<QTcpSocket> first = playerAt(1234);
    report(*first, "1048.0 246.0;0.0");
    QVERIFY(field.waitForEvents(R"(line "1048.0 246.0;0.0")", 1));
    QVERIFY2(field.events()
                     .filter(QRegularExpression("^" + QRegularExpression::escape(kLanAddress) +
                                                R"(:\d+ connected$)"))
                     .size() == 1,
             qPrintable(field.events().join('\n')));

    // The page, watched from the LAN, tells the same address, with its QR code.
    PageViewer viewer(QUrl(QString("ws://%1:%2/live").arg(kLanAddress).arg(pagePort)));
    QTRY_VERIFY_WITH_TIMEOUT(viewer.messages().size() >= 2, kTimeoutMs);
    const QJsonObject join = viewer.message(0).value("hello").toObject().value("join").toObject();
    QCOMPARE(join.value("addresses").toArray(), QJsonArray{kLanAddress});
    QCOMPARE(join.value("headline"), "Join at " + kLanAddress + ", port 1234");
    QCOMPARE(join.value("portNote"), "");
    QCOMPARE(join.value("pages").toArray(),
             QJsonArray{QString("http://%1:%2/").arg(kLanAddress).arg(pagePort)});
    QVERIFY(join.value("qr").toArray().size() >= 21 + 8);
    QCOMPARE(lastOf(viewer, "n"), QJsonArray());
    QVERIFY(lastOf(viewer, "j").toString().contains("(2, 3 and 4 are free)"));

    // A second player left at the client's first number: the page tells them both, until one of
    // them has another.
    const std::unique_ptr<QTcpSocket> second = playerAt(1234);
    report(*second, "1048.0 246.0;0.0");
    QTRY_COMPARE_WITH_TIMEOUT(lastOf(viewer, "n").toArray().size(), 1, kTimeoutMs);
    const QJsonArray told = lastOf(viewer, "n").toArray().at(0).toArray();
    QCOMPARE(told.at(0), "two players are 1: one of you, change your number");
    QCOMPARE(told.size(), 3);
    report(*second, "2058.0 246.0;90.0");
    QTRY_COMPARE_WITH_TIMEOUT(lastOf(viewer, "n"), QJsonArray(), kTimeoutMs);
    QVERIFY(lastOf(viewer, "j").toString().contains("(3, 4 and 5 are free)"));
}

QTEST_GUILESS_MAIN(LanHostTest)
#include "tst_lan_host.moc"
