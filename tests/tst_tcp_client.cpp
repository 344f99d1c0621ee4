// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "client_end.h"
#include "link/host_address.h"
#include "link/socket_error.h"
#include "link/tcp_client.h"
#include "loopback_server.h"

#include <QtTest>
#include <arpa/inet.h>
#include <bit>
#include <cerrno>
#include <dlfcn.h>
#include <netdb.h>
#include <stdexcept>
#include <sys/socket.h>

using support::ClientEnd;
using support::LoopbackServer;
using support::RefusingPort;

using serverlink::TcpClient;
using namespace std::chrono_literals;

namespace {

// Counts calls that reach the send() override below. Tests zero it just before the call they
// measure, so sends made while connecting or setting up are not counted.
int sendCalls = 0;

} // namespace

// Every send of this program passes here on its way to the system's, so that a test can count
// the calls that a line write makes.
extern "C" ssize_t send(int socket, const void *bytes, size_t count, int flags)
{
    using Send = ssize_t (*)(int, const void *, size_t, int);
    // Resolved on the first call only, since it is a function-local static. dlsym(RTLD_NEXT,
    // "send") finds the next definition of send after this one in symbol lookup order, so the
    // override counts the call and then hands the bytes on unchanged. bit_cast turns the void
    // pointer that dlsym returns into a function pointer.
    static const auto systemSend = std::bit_cast<Send>(dlsym(RTLD_NEXT, "send"));
    ++sendCalls;
    return systemSend(socket, bytes, count, flags);
}

namespace {

// The message of the failure that `action` throws, or an empty string when it throws none.
template <typename Action> QString failureOf(Action action)
{
    // Only std::runtime_error is caught; any other exception escapes and fails the test. A call
    // that succeeds gives the empty string, which lets a row expect no failure by listing "".
    try {
        action();
    } catch (const std::runtime_error &error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// A resolver whose every lookup fails with the given getaddrinfo() code, and that notes each text
// that it was asked for.
struct FailingLookups {
    int lookupError;
    QStringList *asked;
    in_addr operator()(const std::string &host) const
    {
        // Noted before the throw, so the test sees each text that reached the resolver even though
        // every lookup fails. The list is owned by the test, so it must outlive this resolver.
        asked->append(QString::fromStdString(host));
        // The message is built from the getaddrinfo() code by the same function a real failed
        // lookup would use, so the client's report can be compared with fixed texts.
        throw std::runtime_error(serverlink::resolverErrorMessage(lookupError));
    }
};

// Members are built in declaration order: the server listens before the client exists, and peer
// starts empty until the constructor fills it. Destruction runs in reverse, so the server-side
// peer goes first.
struct ConnectedClient {
    LoopbackServer server;
    TcpClient client;
    LoopbackServer::Peer peer;

    ConnectedClient()
    {
        client.setHost("127.0.0.1");
        client.setPort(server.port());
        // The constructor connects first and only then accepts, so peer is the server's end of
        // this client's connection when a test begins.
        client.connect();
        peer = server.accept();
    }
};

} // namespace

// Qt Test runs each private slot as a test case. A slot ending in _data supplies the rows that the
// slot of the same name reads back with QFETCH.
class TcpClientTest : public QObject {
    Q_OBJECT

private slots:
    void sendsEachLineInOneCallWithCrLfOneBytePerCodeUnit_data();
    void sendsEachLineInOneCallWithCrLfOneBytePerCodeUnit();
    void answersAlreadyConnectedWhileTheConnectionIsOpen();
    void reconnectsInTheSamePressAfterTheServerClosed_data();
    void reconnectsInTheSamePressAfterTheServerClosed();
    void failedReconnectAfterTheServerClosedSendsNothing_data();
    void failedReconnectAfterTheServerClosedSendsNothing();
    void reportsAResetAtTheNextConnectAndConnectsAtTheOneAfter();
    void requiresAHostBeforeOpeningASocket();
    void failsWritesWithTheSocketErrorOnceTheServerHasGone_data();
    void failsWritesWithTheSocketErrorOnceTheServerHasGone();
    void serverSeesTheEndOfStreamWhenTheClientGoes();
    void asksTheResolverOnlyForTextsThatAreNoAddress_data();
    void asksTheResolverOnlyForTextsThatAreNoAddress();
    void reportsALookupThatFindsNoNameServer();
    void findsLocalhostThroughTheSystemResolver();
    void readsDottedDecimalAddresses_data();
    void readsDottedDecimalAddresses();
    void describesSocketErrors_data();
    void describesSocketErrors();
};

void TcpClientTest::sendsEachLineInOneCallWithCrLfOneBytePerCodeUnit_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii") << "1048.0 246.0;0.0" << QByteArray("1048.0 246.0;0.0\r\n");
    QTest::newRow("empty") << "" << QByteArray("\r\n");
    QTest::newRow("cyrillic") << "Ж1" << QByteArray("?1\r\n");
    QTest::newRow("outside the BMP") << "\U0001F600" << QByteArray("??\r\n");
    QTest::newRow("long") << QString(4000, '7') << QByteArray(4000, '7') + "\r\n";
}

void TcpClientTest::sendsEachLineInOneCallWithCrLfOneBytePerCodeUnit()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, bytes);
    ConnectedClient link;
    // Zeroed after the connection is made, so only writeLine's own send calls are counted.
    sendCalls = 0;

    link.client.writeLine(line.toStdU16String());

    // A single send means the text and its CR LF leave together rather than as separate writes.
    QCOMPARE(sendCalls, 1);
    QCOMPARE(QByteArray::fromStdString(link.peer.read(bytes.size())), bytes);
}

void TcpClientTest::answersAlreadyConnectedWhileTheConnectionIsOpen()
{
    ConnectedClient link;
    // The client now has bytes from the server that it has not read. A connect press must still
    // see the link as open and not treat it as gone.
    link.peer.send("hello");

    QCOMPARE(failureOf([&] { link.client.connect(); }), "Already connected.");
    // Asked twice: the refusal leaves the connection as it was, so a repeated press gets the same
    // answer.
    QCOMPARE(failureOf([&] { link.client.connect(); }), "Already connected.");

    link.client.writeLine(u"still here");
    // 12 bytes: the 10 characters of "still here" plus CR LF, showing the refused connects did not
    // disturb the link.
    QCOMPARE(link.peer.read(12), "still here\r\n");
}

void TcpClientTest::reconnectsInTheSamePressAfterTheServerClosed_data()
{
    QTest::addColumn<QByteArray>("sentBeforeClosing");

    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("a few bytes") << QByteArray("welcome\n");
    // Unread data is left on the client's side when the server closes. The rows cover no data, a
    // few bytes, and 100000 bytes, more than one read takes in.
    QTest::newRow("more than one read") << QByteArray(100000, 'x');
}

void TcpClientTest::reconnectsInTheSamePressAfterTheServerClosed()
{
    QFETCH(QByteArray, sentBeforeClosing);
    ConnectedClient link;
    link.peer.send(sentBeforeClosing.toStdString());
    // The waits let the server's close arrive on the client's side before connect is pressed, so
    // the test does not race the close.
    const ClientEnd clientEnd(link.peer);
    link.peer.close();
    clientEnd.waitForClose();

    // Expected not to throw: the same connect call that meets the closed connection opens a new
    // one.
    link.client.connect();

    LoopbackServer::Peer second = link.server.accept();
    QVERIFY(second.isValid());
    link.client.writeLine(u"again");
    // 7 bytes: "again" plus CR LF, read on the second accepted connection.
    QCOMPARE(second.read(7), "again\r\n");
}

void TcpClientTest::failedReconnectAfterTheServerClosedSendsNothing_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("connectFailure");
    QTest::addColumn<QString>("writeFailure");

    // Refused: the connection is gone. No host: it stays closed.
    QTest::newRow("refused") << "127.0.0.1" << true << "Socket Error # 10061\r\nConnection refused."
                             << "Not Connected";
    // With an empty host the port is left as the server's, since only the refused row switches it
    // to the refusing port.
    QTest::newRow("no host") << "" << false << "A Host is required"
                             << "Connection Closed Gracefully.";
}

void TcpClientTest::failedReconnectAfterTheServerClosedSendsNothing()
{
    QFETCH(QString, host);
    QFETCH(bool, refused);
    QFETCH(QString, connectFailure);
    QFETCH(QString, writeFailure);
    ConnectedClient link;
    RefusingPort refusing;
    const ClientEnd clientEnd(link.peer);
    link.peer.close();
    clientEnd.waitForClose();
    link.client.setHost(host.toStdString());
    if (refused)
        link.client.setPort(refusing.port());
    // Zeroed after the close and the new settings, so the check covers only the failed connect and
    // the write after it.
    sendCalls = 0;

    QCOMPARE(failureOf([&] { link.client.connect(); }), connectFailure);
    QCOMPARE(failureOf([&] { link.client.writeLine(u"lost"); }), writeFailure);
    QVERIFY(!link.client.connected());
    // No bytes reached the system: neither the failed connect nor the write that followed it sent
    // anything.
    QCOMPARE(sendCalls, 0);
}

void TcpClientTest::reportsAResetAtTheNextConnectAndConnectsAtTheOneAfter()
{
    ConnectedClient link;
    const ClientEnd clientEnd(link.peer);
    // A reset rather than an orderly close, so the client's side sees the connection torn down.
    link.peer.reset();
    clientEnd.waitForReset();

    // The reset is reported by the first connect after it, rather than being passed over with a
    // quiet reconnect.
    QCOMPARE(failureOf([&] { link.client.connect(); }),
             "Socket Error # 10054\r\nConnection reset by peer.");
    // Waiting 200 ms with no new connection confirms that the failed press did not also open a
    // socket.
    QVERIFY(!link.server.accept(200ms).isValid());

    // The following press connects normally, and the server accepts a fresh connection.
    link.client.connect();
    LoopbackServer::Peer second = link.server.accept();
    QVERIFY(second.isValid());
    link.client.writeLine(u"again");
    QCOMPARE(second.read(7), "again\r\n");
}

void TcpClientTest::requiresAHostBeforeOpeningASocket()
{
    // A default-built client has no host set.
    TcpClient client;

    // The missing host is reported before any socket is opened, and the write after it finds no
    // connection.
    QCOMPARE(failureOf([&] { client.connect(); }), "A Host is required");
    QCOMPARE(failureOf([&] { client.writeLine(u"x"); }), "Not Connected");
}

void TcpClientTest::failsWritesWithTheSocketErrorOnceTheServerHasGone_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QStringList>("failures");

    // Every write after the first fails with this same message, because the socket stays open
    // between tries.
    const QString brokenPipe = "Socket Error # 32\r\nBroken pipe";
    // With a reset, even the first write fails and reports the reset. With a close, the first
    // write succeeds, as the empty string in the list shows.
    QTest::newRow("reset") << true
                           << QStringList{"Socket Error # 10054\r\nConnection reset by peer.",
                                          brokenPipe, brokenPipe};
    // The first line still goes out; the server's system answers it with a reset.
    QTest::newRow("closed") << false << QStringList{"", brokenPipe, brokenPipe};
}

void TcpClientTest::failsWritesWithTheSocketErrorOnceTheServerHasGone()
{
    QFETCH(bool, reset);
    QFETCH(QStringList, failures);
    ConnectedClient link;
    const ClientEnd clientEnd(link.peer);
    if (reset)
        link.peer.reset();
    else
        link.peer.close();
    clientEnd.waitForClose();

    // The socket stays open: each write tries again.
    QStringList seen;
    // One write per expected failure: three writes in each row.
    for (qsizetype write = 0; write < failures.size(); ++write) {
        seen.append(failureOf([&] { link.client.writeLine(u"1048.0 246.0;0.0"); }));
        // A line after the close draws a reset from the server's system.
        clientEnd.waitForReset();
    }
    QCOMPARE(seen, failures);
}

void TcpClientTest::serverSeesTheEndOfStreamWhenTheClientGoes()
{
    // peer is declared outside the inner block so it outlives the client, whose destructor runs at
    // the block's closing brace.
    LoopbackServer server;
    LoopbackServer::Peer peer;
    {
        TcpClient client;
        client.setHost("127.0.0.1");
        client.setPort(server.port());
        client.connect();
        peer = server.accept();
        client.writeLine(u"last");
    }

    // The line written just before the client was destroyed still arrives in full, 6 bytes with CR
    // LF, and the end of the stream follows it.
    QCOMPARE(peer.read(6), "last\r\n");
    QVERIFY(peer.seesEndOfStream());
}

void TcpClientTest::asksTheResolverOnlyForTextsThatAreNoAddress_data()
{
    QTest::addColumn<QString>("host");

    QTest::newRow("name") << "gameserver";
    QTest::newRow("three numbers") << "1.2.3";
    QTest::newRow("number too large") << "256.1.1.1";
    QTest::newRow("spaces kept") << " 127.0.0.1 ";
    QTest::newRow("cyrillic") << "сервер";
    // None of these texts is read as a dotted-decimal address: three parts, a part over 255,
    // spaces kept untrimmed, non-ASCII letters, and a 10000-character name.
    QTest::newRow("long") << QString(10000, 'a');
}

void TcpClientTest::asksTheResolverOnlyForTextsThatAreNoAddress()
{
    QFETCH(QString, host);
    QStringList asked;
    TcpClient client;
    // Every lookup fails with EAI_NONAME, so the test observes which texts are sent to the
    // resolver without any real name service.
    client.setResolver(FailingLookups{EAI_NONAME, &asked});
    client.setHost(host.toStdString());

    QCOMPARE(failureOf([&] { client.connect(); }), "Socket Error # 11001\r\nHost not found.");
    // Asked exactly once, with the text exactly as set: no trimming or other change before the
    // lookup.
    QCOMPARE(asked, QStringList{host});
    // A failed lookup leaves the client unconnected.
    QCOMPARE(failureOf([&] { client.writeLine(u"x"); }), "Not Connected");

    // A dotted-decimal address goes straight to the connect.
    asked.clear();
    LoopbackServer server;
    client.setHost("127.0.0.1");
    client.setPort(server.port());
    client.connect();
    // The listening server lets this connect succeed, and the empty list shows that the resolver
    // was never consulted for an address text.
    QVERIFY(asked.isEmpty());
}

void TcpClientTest::reportsALookupThatFindsNoNameServer()
{
    QStringList asked;
    TcpClient client;
    client.setResolver(FailingLookups{EAI_AGAIN, &asked});
    client.setHost("gameserver");

    // Unlike EAI_NONAME, this code is reported with its own number and description, not the fixed
    // "Host not found." text.
    QCOMPARE(failureOf([&] { client.connect(); }),
             "Socket Error # -3\r\nTemporary failure in name resolution");
    QCOMPARE(asked, QStringList{"gameserver"});
    QCOMPARE(failureOf([&] { client.writeLine(u"x"); }), "Not Connected");
}

void TcpClientTest::findsLocalhostThroughTheSystemResolver()
{
    // systemResolver gives the address in network byte order; ntohl converts it to host order to
    // compare with INADDR_LOOPBACK.
    QCOMPARE(ntohl(serverlink::systemResolver("localhost").s_addr), INADDR_LOOPBACK);
    // A NUL would cut the name that the resolver sees.
    const std::string cut("localhost\0x", 11);
    QCOMPARE(failureOf([&] { serverlink::systemResolver(cut); }),
             "Socket Error # 11001\r\nHost not found.");
}

void TcpClientTest::readsDottedDecimalAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");

    QTest::newRow("loopback") << "127.0.0.1"
                              << "127.0.0.1";
    QTest::newRow("bounds") << "0.255.0.255"
                            << "0.255.0.255";
    // Leading zeros are read as decimal, not octal: "010" is 10, and "09" is accepted as 9.
    QTest::newRow("leading zeros are decimal") << "010.001.1.09"
                                               << "10.1.1.9";
    // An empty expected address marks a text that must be rejected.
    QTest::newRow("three numbers") << "1.2.3"
                                   << "";
    QTest::newRow("five numbers") << "1.2.3.4.5"
                                  << "";
    QTest::newRow("over 255") << "256.1.1.1"
                              << "";
    // Four digits are rejected even when their value, 1 here, is in range.
    QTest::newRow("four digits") << "0001.1.1.1"
                                 << "";
    QTest::newRow("empty part") << "1..1.1"
                                << "";
    QTest::newRow("trailing dot") << "1.1.1.1."
                                  << "";
    QTest::newRow("space") << "1.1.1.1 "
                           << "";
    QTest::newRow("sign") << "+1.1.1.1"
                          << "";
    QTest::newRow("hex") << "0x7f.0.0.1"
                         << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TcpClientTest::readsDottedDecimalAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, address);

    const std::optional<in_addr> parsed = serverlink::parseDottedDecimal(text.toStdString());

    // A rejected text gives an empty optional, and an accepted one must print back as the expected
    // address.
    QCOMPARE(parsed.has_value(), !address.isEmpty());
    if (parsed)
        QCOMPARE(QString(inet_ntoa(*parsed)), address);
}

void TcpClientTest::describesSocketErrors_data()
{
    QTest::addColumn<int>("posixError");
    QTest::addColumn<QString>("message");

    // The listed POSIX codes map to their own fixed numbers and texts. Any other code falls back
    // to its own number and the strerror() text, as the last row builds.
    QTest::newRow("network unreachable")
        << ENETUNREACH << "Socket Error # 10051\r\nNetwork is unreachable.";
    QTest::newRow("aborted") << ECONNABORTED
                             << "Socket Error # 10053\r\nSoftware caused connection abort.";
    QTest::newRow("reset") << ECONNRESET << "Socket Error # 10054\r\nConnection reset by peer.";
    QTest::newRow("timed out") << ETIMEDOUT << "Socket Error # 10060\r\nConnection timed out.";
    QTest::newRow("refused") << ECONNREFUSED << "Socket Error # 10061\r\nConnection refused.";
    QTest::newRow("host unreachable")
        << EHOSTUNREACH << "Socket Error # 10065\r\nNo route to host.";
    QTest::newRow("other: the system's own")
        << EPIPE << QString("Socket Error # %1\r\n%2").arg(EPIPE).arg(strerror(EPIPE));
}

void TcpClientTest::describesSocketErrors()
{
    QFETCH(int, posixError);
    QFETCH(QString, message);

    QCOMPARE(QString::fromStdString(serverlink::socketErrorMessage(posixError)), message);
}

// QTEST_GUILESS_MAIN gives the test a main() with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TcpClientTest)
#include "tst_tcp_client.moc"
