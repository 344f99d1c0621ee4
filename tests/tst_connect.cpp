// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "client_end.h"
#include "error_boxes.h"
#include "link/socket_error.h"
#include "loopback_server.h"
#include "window/tform2.h"

#include <QtTest>
#include <arpa/inet.h>
#include <netdb.h>
#include <stdexcept>

using support::ClientEnd;
using support::ErrorBoxes;
using support::LoopbackServer;
using support::RefusingPort;

using Unit2::TForm2;

namespace {

// The window pointed at a loopback port of the test's own.
struct Window : TForm2 {
    explicit Window(std::uint16_t port)
    {
        // Puts the loopback address in the address box and the test's port on the client, so a
        // press of Button3 connects to a server the test controls.
        Edit1->setText("127.0.0.1");
        IdTCPClient1.setPort(port);
    }

    // Both checks name all three buttons. A mixed state fails both of them, so a test that checks
    // both pins down each button.
    bool buttonsEnabled() const
    {
        return Button1->isEnabled() && Button2->isEnabled() && Button4->isEnabled();
    }
    bool buttonsDisabled() const
    {
        return !Button1->isEnabled() && !Button2->isEnabled() && !Button4->isEnabled();
    }
    // Button3 is the button that starts a connect in every test here.
    void pressCon() { QTest::mouseClick(Button3, Qt::LeftButton); }
};

} // namespace

class ConnectTest : public QObject {
    Q_OBJECT

private slots:
    void connectsToTheTypedAddressAndEnablesTheButtons();
    void reportsAFailedConnectAndKeepsTheButtonsAsTheyWere_data();
    void reportsAFailedConnectAndKeepsTheButtonsAsTheyWere();
    void handsTheAddressTextToTheResolverUnchanged();
    void answersAlreadyConnectedAndKeepsTheConnection();
    void reconnectsWithOnePressAfterTheServerClosedToTheAddressNowInTheBox();
    void serverSeesTheEndOfStreamWhenTheWindowGoes();
};

// A valid peer from accept() proves the press reached the server. The empty box list proves the
// connect reported nothing.
void ConnectTest::connectsToTheTypedAddressAndEnablesTheButtons()
{
    LoopbackServer server;
    Window window(server.port());
    ErrorBoxes boxes;

    window.pressCon();

    QVERIFY(server.accept().isValid());
    QVERIFY(window.buttonsEnabled());
    QVERIFY(boxes.seen().isEmpty());
}

// There are four rows: an empty address and a refused one, each tried on a fresh window and again
// after a connection that the server closed.
void ConnectTest::reportsAFailedConnectAndKeepsTheButtonsAsTheyWere_data()
{
    QTest::addColumn<bool>("connectedBefore");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("report");

    // The report is two lines, the socket error code and then the message, joined by a bare line
    // feed.
    const QString refused = "Socket Error # 10061\nConnection refused.";
    QTest::newRow("empty") << false << ""
                           << "A Host is required.";
    QTest::newRow("nobody listening") << false << "127.0.0.1" << refused;
    QTest::newRow("empty, after the server closed") << true << ""
                                                    << "A Host is required.";
    QTest::newRow("nobody listening, after the server closed") << true << "127.0.0.1" << refused;
}

void ConnectTest::reportsAFailedConnectAndKeepsTheButtonsAsTheyWere()
{
    QFETCH(bool, connectedBefore);
    QFETCH(QString, address);
    QFETCH(QString, report);
    LoopbackServer server;
    RefusingPort refusing;
    Window window(server.port());
    window.show();
    ErrorBoxes boxes;
    // Connects once, closes the server's end, and waits until the client has seen the close. The
    // window then holds a dead connection while its buttons are still enabled.
    if (connectedBefore) {
        window.pressCon();
        LoopbackServer::Peer peer = server.accept();
        const ClientEnd client(peer);
        peer.close();
        client.waitForClose();
    }
    // The port is switched only after the first connect, so the second press meets a port that
    // refuses.
    window.IdTCPClient1.setPort(refusing.port());
    window.Edit1->setText(address);

    window.pressCon();

    // Exactly one box is expected, with the window as its owner. The buttons stay enabled only if
    // the earlier connect had enabled them.
    QCOMPARE(boxes.texts(), QStringList{report});
    QCOMPARE(boxes.seen().front().owner, &window);
    QCOMPARE(window.buttonsEnabled(), connectedBefore);
    QCOMPARE(window.buttonsDisabled(), !connectedBefore);
}

// Which texts the resolver is asked for is the link's to test; here, that the box's text reaches
// it as typed, beyond ASCII too.
void ConnectTest::handsTheAddressTextToTheResolverUnchanged()
{
    const QString address = "игра.лан";
    RefusingPort refusing;
    Window window(refusing.port());
    window.show();
    QStringList asked;
    // The stub records each host it is asked for and fails as a resolver does for an unknown name.
    // No real lookup runs, and `asked` must hold the box's text exactly once.
    window.IdTCPClient1.setResolver([&asked](const std::string &host) -> in_addr {
        asked.append(QString::fromStdString(host));
        throw std::runtime_error(serverlink::resolverErrorMessage(EAI_NONAME));
    });
    window.Edit1->setText(address);
    ErrorBoxes boxes;

    window.pressCon();

    QCOMPARE(asked, QStringList{address});
    QCOMPARE(boxes.texts(), QStringList{"Socket Error # 11001\nHost not found."});
    QVERIFY(window.buttonsDisabled());
}

void ConnectTest::answersAlreadyConnectedAndKeepsTheConnection()
{
    LoopbackServer server;
    Window window(server.port());
    window.show();
    ErrorBoxes boxes;
    window.pressCon();
    LoopbackServer::Peer peer = server.accept();
    // Data is waiting at the client when the second press comes.
    peer.send("greeting");

    // The second press must report the live connection and must not drop it. The line written
    // afterwards still reaches the peer with CRLF appended: 5 characters plus 2 make 7 bytes.
    window.pressCon();

    QCOMPARE(boxes.texts(), QStringList{"Already connected."});
    QVERIFY(window.buttonsEnabled());
    window.IdTCPClient1.writeLine(u"go on");
    QCOMPARE(peer.read(7), "go on\r\n");
}

void ConnectTest::reconnectsWithOnePressAfterTheServerClosedToTheAddressNowInTheBox()
{
    LoopbackServer server;
    Window window(server.port());
    window.show();
    QStringList asked;
    window.IdTCPClient1.setResolver([&asked](const std::string &host) {
        asked.append(QString::fromStdString(host));
        return in_addr{htonl(INADDR_LOOPBACK)};
    });
    ErrorBoxes boxes;
    window.pressCon();
    LoopbackServer::Peer peer = server.accept();
    const ClientEnd client(peer);
    peer.close();
    // Waiting for the close makes sure the client has seen the end before the next press.
    client.waitForClose();
    window.Edit1->setText("game.lan");

    window.pressCon();

    QCOMPARE(asked, QStringList{"game.lan"});
    QVERIFY(server.accept().isValid());
    QVERIFY(boxes.seen().isEmpty());
}

void ConnectTest::serverSeesTheEndOfStreamWhenTheWindowGoes()
{
    LoopbackServer server;
    LoopbackServer::Peer peer;
    {
        // The window lives only in this scope while the peer outlives it. Destroying the window
        // must therefore close the connection, and the peer sees end of stream.
        Window window(server.port());
        window.pressCon();
        peer = server.accept();
    }

    QVERIFY(peer.seesEndOfStream());
}

QTEST_MAIN(ConnectTest)
#include "tst_connect.moc"
