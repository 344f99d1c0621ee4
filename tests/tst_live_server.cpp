// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_server.h"
#include "page_viewer.h"
#include "server/sockets.h"
#include "web/frame_json.h"
#include "web/http_connection.h"
#include "web/live_frames.h"
#include "web/live_server.h"
#include "web/page_limits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

using support::LoopbackServer;
using support::pageUrl;
using support::PageViewer;

namespace {

// Tests the page's web server by running a web::LiveServer inside the test process on a loopback
// port and talking to it the way a browser would, both through Qt's network classes and through
// raw sockets that send hand-made HTTP and WebSocket bytes. Served gives each test its own server.
// crowd builds game views in which every tank moves with each step. hear, textMessages and
// stalledViewer read, decode or provoke what the server writes on a raw connection. The tests
// check which paths are served, that every answer closes its connection, the bounds on request
// size, time and connections per address, and how viewers are admitted, refused and sent frames,
// including a viewer that stops reading.
constexpr int kTimeoutMs = 10000;

// A field of `count` tanks, all moved by `step`: every frame changes every tank.
views::GameViews crowd(int count, int step)
{
    views::GameViews views;
    for (int i = 1; i <= count; ++i) {
        const auto id = game::ConnectionId(i);
        // The x position is i % 300 and the y position is step % 400, so moving from step 0 to
        // step 10 changes every tank's y from 0 to 10; the tests depend on every tank changing to
        // get one change message per frame.
        views.tanks.push_back({id,
                               std::to_string(i),
                               i % 9,
                               {{double(i % 300), double(step % 400)}, 0},
                               true,
                               true,
                               false,
                               false});
        // Each tank also gets a scoreboard row under the same id, and connectedCount matches the
        // number of tanks.
        views.scoreboard.push_back({id, std::to_string(i), i % 9, "", 0, 0, 0, {}, 0, 0, true, {}});
    }
    views.connectedCount = std::size_t(count);
    return views;
}

views::JoinInfo servedJoin(std::uint16_t port)
{
    // The page's own port goes in third, so the join info shows the game's port 1234 together with
    // the page's URL; the test for the join message checks both.
    return views::joinInfo("127.0.0.1", 1234, port, {});
}

// The page's server in this process, on a loopback port of the system's choice.
struct Served {
    // Port 0 lets the system pick a free port, and the join info is set only after the socket is
    // open, because the page's URL in it needs the port that was actually chosen.
    explicit Served(int mostViewers = 64)
        : server(web::openPagePort("127.0.0.1", 0), mostViewers)
    {
        server.setJoin(servedJoin(server.port()));
    }

    QUrl url(const QString &path, const QString &scheme = "http") const
    {
        return pageUrl(server.port(), path, scheme);
    }

    web::LiveServer server;
};

// The text messages in what a WebSocket server sent, after its handshake's answer: the frames
// that a server sends are never masked.
QStringList textMessages(const std::string &stream)
{
    QStringList messages;
    // Everything up to and including the blank line is the handshake's HTTP answer; with no blank
    // line there are no frames to read yet.
    std::size_t at = stream.find("\r\n\r\n");
    if (at == std::string::npos)
        return messages;
    at += 4;
    // A server frame has no masking key, so its header is two bytes plus any extended length. For
    // example, a 300-byte text frame starts 0x81, 126, 0x01, 0x2C: opcode 1, and a 2-byte length
    // of 300 after a 4-byte header.
    while (at + 2 <= stream.size()) {
        const auto opcode = std::uint8_t(stream[at]) & 0x0f;
        std::uint64_t length = std::uint8_t(stream[at + 1]) & 0x7f;
        std::size_t header = 2;
        const std::size_t extended = length == 126 ? 2 : length == 127 ? 8 : 0;
        if (extended != 0) {
            length = 0;
            for (std::size_t byte = 0; byte < extended; ++byte)
                length = length << 8 | std::uint8_t(stream[at + 2 + byte]);
            header += extended;
        }
        // A frame that has not fully arrived ends the scan, so a trailing partial frame is dropped
        // instead of being read past the end of the stream.
        if (at + header + length > stream.size())
            break;
        // Only text frames (opcode 1) are kept; close, ping and other frames are stepped over by
        // their length.
        if (opcode == 1)
            messages << QString::fromUtf8(stream.data() + at + header, qsizetype(length));
        at += header + length;
    }
    return messages;
}

// What the server in this process sends on `peer` until it ends the stream or the time is up,
// while the event loop runs.
struct Heard {
    std::string bytes;
    bool ended = false;
};

Heard hear(LoopbackServer::Peer &peer, std::chrono::milliseconds timeout = std::chrono::seconds(2))
{
    Heard heard;
    const QDeadlineTimer deadline(timeout);
    // Polls every 5 ms so the server's event loop gets to run in between; stops as soon as the
    // peer reports the stream has ended, or when the time runs out with ended still false.
    while (!heard.ended && !deadline.hasExpired()) {
        QTest::qWait(5);
        heard.bytes += peer.readArrived(heard.ended);
    }
    return heard;
}

// A browser's request for the viewers' WebSocket, from a page of `origin` (none if empty) to the
// page's server as `host`.
std::string webSocketRequest(const std::string &origin = {}, const std::string &host = "127.0.0.1")
{
    // With an empty origin the Origin header is left out completely, the way a client that is not
    // a browser page would send the request.
    return "GET /live HTTP/1.1\r\nHost: " + host +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
           (origin.empty() ? "" : "Origin: " + origin + "\r\n") + "\r\n";
}

// A viewer that does not read: its socket takes in little, so the server's queue fills at once.
LoopbackServer::Peer stalledViewer(std::uint16_t port)
{
    // The receive buffer is shrunk before connect so the small window is in force from the start;
    // once the kernel's buffer is full, the server's writes back up quickly.
    descriptors::Fd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int small = 4096;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // If the connect fails, a default Peer comes back, and the caller checks isValid.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return {};
    LoopbackServer::Peer peer(std::move(socket));
    peer.send(webSocketRequest());
    return peer;
}

} // namespace

// The page's server in the test's own process, spoken to as a browser does, on loopback.
class LiveServerTest : public QObject {
    Q_OBJECT

private slots:
    void servesThePagesFilesAndNothingElse_data();
    void servesThePagesFilesAndNothingElse();
    void headIsAnsweredAsGetWithoutTheBody_data();
    void headIsAnsweredAsGetWithoutTheBody();
    void anAnswerEndsItsConnection_data();
    void anAnswerEndsItsConnection();
    void aRequestPipelinedAfterTheFirstIsNeverAnswered();
    void aConnectionThatSendsNoWholeRequestInTimeIsClosed();
    void aRequestLongerThanTheBoundIsRefused_data();
    void aRequestLongerThanTheBoundIsRefused();
    void noAddressesTakeMoreThanTheirShareOfConnections_data();
    void noAddressesTakeMoreThanTheirShareOfConnections();
    void aViewerIsToldHowToJoinThenShownTheFieldAndEachChange();
    void aViewerBeyondTheMostIsTurnedAwayWithAReason();
    void oneAddressHasAShareOfTheViewers();
    void onlyThePagesOwnPagesWatch_data();
    void onlyThePagesOwnPagesWatch();
    void aViewerThatDoesNotReadIsSkippedAndThenShownTheNewestField();
};

void LiveServerTest::servesThePagesFilesAndNothingElse_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("type");

    QTest::newRow("the page") << QByteArray("GET") << "/" << 200 << "text/html; charset=utf-8";
    QTest::newRow("the page, asked with a query")
        << QByteArray("GET") << "/?x=1" << 200 << "text/html; charset=utf-8";
    QTest::newRow("its style") << QByteArray("GET") << "/style.css" << 200
                               << "text/css; charset=utf-8";
    QTest::newRow("its script") << QByteArray("GET") << "/field.js" << 200
                                << "text/javascript; charset=utf-8";
    QTest::newRow("the tanks") << QByteArray("GET") << "/tanks.png" << 200 << "image/png";
    QTest::newRow("the stream without a WebSocket")
        << QByteArray("GET") << "/live" << 426 << QString();
    // Near misses of the served paths (a different separator, a trailing slash, a directory
    // prefix, a file the page does not serve) are all expected to get 404, as is any other file.
    for (const char *path : {"/index.html", "/styleXcss", "/style.css/", "/web/index.html",
                             "/assets/tank.png", "/etc/passwd", "/favicon.ico"})
        QTest::newRow(path) << QByteArray("GET") << path << 404 << QString();
    QTest::newRow("posting to the page") << QByteArray("POST") << "/" << 404 << QString();
}

void LiveServerTest::servesThePagesFilesAndNothingElse()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, type);

    Served served;
    QNetworkAccessManager network;
    // Every method is sent with a one-byte body, so GET requests with a body are tested as well.
    QNetworkReply *reply =
        network.sendCustomRequest(QNetworkRequest(served.url(path)), method, QByteArray("x"));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(kTimeoutMs));

    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    if (!type.isEmpty())
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), type);
    // Only the page's own script, whatever was asked; and nothing kept with the browser.
    QVERIFY(reply->rawHeader("Content-Security-Policy").contains("script-src 'self';"));
    QVERIFY(reply->rawHeader("Content-Security-Policy").contains("default-src 'none'"));
    QVERIFY(!reply->hasRawHeader("Set-Cookie"));
    reply->deleteLater();
}

void LiveServerTest::headIsAnsweredAsGetWithoutTheBody_data()
{
    QTest::addColumn<QString>("path");

    for (const char *path : {"/", "/style.css", "/field.js", "/tanks.png", "/live", "/missing"})
        QTest::newRow(path) << path;
}

void LiveServerTest::headIsAnsweredAsGetWithoutTheBody()
{
    QFETCH(QString, path);

    Served served;
    // Each method gets its own fresh connection, because the server closes a connection after one
    // answer.
    const auto ask = [&](const QString &method) {
        LoopbackServer::Peer peer = support::connectToLoopback(served.server.port());
        peer.send((method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").toStdString());
        return hear(peer).bytes;
    };
    const std::string get = ask("GET");
    const std::string head = ask("HEAD");
    const std::size_t headersEnd = get.find("\r\n\r\n");
    QVERIFY(headersEnd != std::string::npos);
    // HEAD must give exactly GET's status line and headers, including the blank line, and no bytes
    // after that.
    QCOMPARE(head, get.substr(0, headersEnd + 4));
}

void LiveServerTest::anAnswerEndsItsConnection_data()
{
    QTest::addColumn<QString>("request");

    QTest::newRow("HTTP/1.1") << "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    QTest::newRow("HTTP/1.1, asking to keep it")
        << "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n";
    QTest::newRow("Connection: close")
        << "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // Whatever the request asks for (keep-alive, close, HTTP/1.0, or a missing path), the answer
    // must say Connection: close and the stream must end.
    QTest::newRow("HTTP/1.0") << "GET / HTTP/1.0\r\n\r\n";
    QTest::newRow("not found") << "GET /missing HTTP/1.0\r\n\r\n";
}

void LiveServerTest::anAnswerEndsItsConnection()
{
    QFETCH(QString, request);

    Served served;
    LoopbackServer::Peer peer = support::connectToLoopback(served.server.port());
    peer.send(request.toStdString());
    const Heard heard = hear(peer);
    QVERIFY(heard.ended);
    QVERIFY2(heard.bytes.find("\r\nConnection: close\r\n") != std::string::npos,
             heard.bytes.c_str());
}

void LiveServerTest::aRequestPipelinedAfterTheFirstIsNeverAnswered()
{
    Served served;
    LoopbackServer::Peer peer = support::connectToLoopback(served.server.port());
    std::string requests;
    // Three whole requests go out in one send, so the later ones are already buffered by the time
    // the first is answered.
    for (int i = 0; i < 3; ++i)
        requests += "GET /style.css HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    peer.send(requests);
    const Heard heard = hear(peer);
    QVERIFY(heard.ended);
    QVERIFY(heard.bytes.starts_with("HTTP/1.1 200 OK\r\n"));
    // Only one status line may appear: the connection closes after the first answer, and the
    // queued requests get nothing.
    QCOMPARE(QByteArray::fromStdString(heard.bytes).count("HTTP/1.1 "), 1);
}

void LiveServerTest::aConnectionThatSendsNoWholeRequestInTimeIsClosed()
{
    Served served;
    // A viewer is connected first, so its long-lived WebSocket can be checked against the same
    // deadline the idle requests fail.
    PageViewer viewer(served.url("/live", "ws"));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.messages().size(), 2, kTimeoutMs);
    std::vector<LoopbackServer::Peer> late;
    // The three peers send nothing, a request line only, and headers without the closing blank
    // line, so none of them ever sends a whole request.
    for (const char *sent : {"", "GET / HTTP/1.1\r\n", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"}) {
        late.push_back(support::connectToLoopback(served.server.port()));
        late.back().send(sent);
    }
    // Peers are heard one after another, but all of them connected together; the margin of two
    // seconds past kRequestTime covers the first peer, and the later ones are already past their
    // time.
    const auto timeout = web::HttpConnection::kRequestTime + std::chrono::seconds(2);
    for (LoopbackServer::Peer &peer : late) {
        const Heard heard = hear(peer, timeout);
        QVERIFY(heard.ended);
        QCOMPARE(heard.bytes, std::string());
    }
    // A viewer's connection is no request's: it stays.
    served.server.showGame(crowd(1, 1));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.messages().size(), 3, kTimeoutMs);
}

void LiveServerTest::aRequestLongerThanTheBoundIsRefused_data()
{
    QTest::addColumn<std::string>("request");
    QTest::addColumn<bool>("answered");

    // The header's value length is the only thing that changes, so the request's total size equals
    // length plus a fixed number of bytes for the rest.
    const auto withHeader = [](qint64 length) {
        return "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " +
               std::string(std::size_t(length), 'x') + "\r\n\r\n";
    };
    QTest::newRow("a long header within the bound")
        << withHeader(web::HttpConnection::kLongestRequest / 2) << true;
    // Even a header value exactly as long as the bound goes over it, because the request line and
    // the other headers add to the total.
    QTest::newRow("a header beyond it")
        << withHeader(web::HttpConnection::kLongestRequest) << false;
    QTest::newRow("a request line beyond it")
        << "GET /" + std::string(std::size_t(web::HttpConnection::kLongestRequest), 'x') +
               " HTTP/1.1\r\n\r\n"
        << false;
    // The headers are short, but the declared length is far too large and the body that follows is
    // four times the bound; the server must end the connection without reading it all.
    QTest::newRow("a body of 100 GB")
        << "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000000000\r\n\r\n" +
               std::string(std::size_t(4 * web::HttpConnection::kLongestRequest), 'x')
        << false;
}

void LiveServerTest::aRequestLongerThanTheBoundIsRefused()
{
    QFETCH(std::string, request);
    QFETCH(bool, answered);

    Served served;
    LoopbackServer::Peer peer = support::connectToLoopback(served.server.port());
    std::size_t offered = 0;
    Heard heard;
    const QDeadlineTimer deadline(std::chrono::seconds(2));
    while (!heard.ended && !deadline.hasExpired()) {
        // offer is given only what has not been taken yet, so a server that stops reading cannot
        // block the test; any bytes not taken wait for the next pass.
        offered += peer.offer(std::string_view(request).substr(offered));
        QTest::qWait(5);
        heard.bytes += peer.readArrived(heard.ended);
    }
    // Ended at once, well before the time for a request is up.
    QVERIFY(heard.ended);
    QCOMPARE(heard.bytes.starts_with("HTTP/1.1 200 OK\r\n"), answered);
    // A refused request gets no answer at all, not even an error status, so the stream must be
    // empty.
    if (!answered)
        QCOMPARE(heard.bytes, std::string());
}

void LiveServerTest::noAddressesTakeMoreThanTheirShareOfConnections_data()
{
    QTest::addColumn<int>("addresses");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("anotherServed");

    const web::PageLimits limits(64);
    // For one address, kept is its share: it asks for twice as many and half are dropped, while a
    // new address is still served.
    QTest::newRow("one address: its share, and others are served")
        << 1 << limits.connectionsPerAddress << true;
    // With assumed limits of 16 connections and 4 per address, six addresses each ask for 8 (48 in
    // all) and only 16 stay open, so a new address finds no room and is closed without an answer.
    QTest::newRow("many: every connection the page may hold, and no more")
        << limits.connections / limits.connectionsPerAddress + 2 << limits.connections << false;
}

void LiveServerTest::noAddressesTakeMoreThanTheirShareOfConnections()
{
    QFETCH(int, addresses);
    QFETCH(int, kept);
    QFETCH(bool, anotherServed);

    Served served(64);
    // Each address asks for twice its share, and sends nothing.
    const int each = 2 * web::PageLimits(64).connectionsPerAddress;
    std::vector<LoopbackServer::Peer> idle;
    for (int address = 0; address < addresses; ++address)
        for (int i = 0; i < each; ++i)
            idle.push_back(support::connectToLoopback(served.server.port(),
                                                      "127.0.1." + std::to_string(address + 1)));
    // Gives the server time to accept or drop every connection before counting the ones that are
    // still open.
    QTest::qWait(500);
    int open = 0;
    for (LoopbackServer::Peer &peer : idle) {
        bool ended = false;
        peer.readArrived(ended);
        open += ended ? 0 : 1;
    }
    QCOMPARE(open, kept);

    LoopbackServer::Peer another = support::connectToLoopback(served.server.port(), "127.0.2.1");
    another.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const Heard heard = hear(another);
    QVERIFY(heard.ended);
    QCOMPARE(heard.bytes.starts_with("HTTP/1.1 200 OK\r\n"), anotherServed);
}

void LiveServerTest::aViewerIsToldHowToJoinThenShownTheFieldAndEachChange()
{
    Served served;
    // The field is shown before the viewer connects, so the first full frame already holds both
    // tanks.
    served.server.showGame(crowd(2, 0));
    PageViewer viewer(served.url("/live", "ws"));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.messages().size(), 2, kTimeoutMs);

    // Message 0 is the hello with the join info, and message 1 is the full field, marked with
    // "full" set to 1.
    const QJsonObject join = viewer.message(0).value("hello").toObject().value("join").toObject();
    QCOMPARE(join.value("addresses").toArray(), QJsonArray{"127.0.0.1"});
    QCOMPARE(join.value("port"), 1234);
    QCOMPARE(join.value("pages").toArray().at(0).toString(), served.url("/").toString());
    // Only this machine reaches it: no code for a second device to scan.
    QCOMPARE(join.value("qr").toArray(), QJsonArray());
    QCOMPARE(viewer.message(1).value("full"), 1);
    QCOMPARE(viewer.message(1).value("t").toArray().size(), 2);

    // A change is sent as it comes; a refresh that changed nothing sends nothing.
    served.server.showGame(crowd(2, 10));
    served.server.showGame(crowd(2, 10));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.messages().size(), 3, kTimeoutMs);
    QCOMPARE(viewer.message(2).value("t").toArray().size(), 2);
    QVERIFY(!viewer.message(2).contains("full"));
    QTest::qWait(100);
    QCOMPARE(viewer.messages().size(), 3);

    // Elsewhere there is no WebSocket.
    QWebSocket elsewhere;
    QSignalSpy failed(&elsewhere, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error));
    elsewhere.open(served.url("/other", "ws"));
    QVERIFY(failed.wait(kTimeoutMs));
}

void LiveServerTest::aViewerBeyondTheMostIsTurnedAwayWithAReason()
{
    // With room for only one viewer, the second must be closed with a policy code and a reason,
    // and must never get a hello.
    Served served(1);
    PageViewer first(served.url("/live", "ws"));
    QTRY_COMPARE_WITH_TIMEOUT(first.messages().size(), 2, kTimeoutMs);

    PageViewer second(served.url("/live", "ws"));
    QSignalSpy closed(&second.socket(), &QWebSocket::disconnected);
    QVERIFY(closed.wait(kTimeoutMs));
    // The reason text includes the number of viewers the server allows, which is 1 here.
    QCOMPARE(second.socket().closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    QCOMPARE(second.socket().closeReason(),
             "This field already has its 1 viewers: try again later.");
    QVERIFY(second.messages().isEmpty());
    QCOMPARE(served.server.viewerCount(), 1);

    // Once the first has gone, there is room again.
    first.socket().close();
    // The count only drops after the server handles the close, so it is polled before the third
    // viewer tries to connect.
    QTRY_COMPARE_WITH_TIMEOUT(served.server.viewerCount(), 0, kTimeoutMs);
    PageViewer third(served.url("/live", "ws"));
    QTRY_COMPARE_WITH_TIMEOUT(third.messages().size(), 2, kTimeoutMs);
}

void LiveServerTest::oneAddressHasAShareOfTheViewers()
{
    const web::PageLimits limits(64);
    Served served(limits.viewers);
    // Many from one address that never read; it keeps its share.
    std::vector<LoopbackServer::Peer> idle;
    // Raw WebSocket requests from one address that never read their answers; only that address's
    // share should be counted as viewers.
    for (int i = 0; i < limits.viewers; ++i) {
        idle.push_back(support::connectToLoopback(served.server.port(), "127.0.1.1"));
        idle.back().send(webSocketRequest());
    }
    QTRY_COMPARE_WITH_TIMEOUT(served.server.viewerCount(), limits.viewersPerAddress, kTimeoutMs);
    // The count is checked again after a pause, to make sure it stays at the share and does not
    // creep higher.
    QTest::qWait(200);
    QCOMPARE(served.server.viewerCount(), limits.viewersPerAddress);
    // Those turned away hold no connection.
    const auto ended = [&idle] {
        int count = 0;
        for (LoopbackServer::Peer &peer : idle) {
            bool end = false;
            peer.readArrived(end);
            count += end ? 1 : 0;
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(ended(), limits.viewers - limits.viewersPerAddress, kTimeoutMs);

    // Browsers on another machine watch as ever, up to its share too.
    std::vector<std::unique_ptr<PageViewer>> honest;
    for (int i = 0; i < limits.viewersPerAddress; ++i) {
        honest.push_back(std::make_unique<PageViewer>(served.url("/live", "ws")));
        QTRY_COMPARE_WITH_TIMEOUT(honest.back()->messages().size(), 2, kTimeoutMs);
    }
    PageViewer beyond(served.url("/live", "ws"));
    QSignalSpy closed(&beyond.socket(), &QWebSocket::disconnected);
    QVERIFY(closed.wait(kTimeoutMs));
    QCOMPARE(beyond.socket().closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    QCOMPARE(beyond.socket().closeReason(),
             QString("This field already has %1 viewers from your address: try again later.")
                 .arg(limits.viewersPerAddress));
    QVERIFY(beyond.messages().isEmpty());
    // The total is one full share from the idle address plus one from the browsers.
    QCOMPARE(served.server.viewerCount(), 2 * limits.viewersPerAddress);
}

void LiveServerTest::onlyThePagesOwnPagesWatch_data()
{
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("origin");
    QTest::addColumn<bool>("watches");

    QTest::newRow("no page: a program of its own")
        << QByteArray("127.0.0.1") << QByteArray("") << true;
    QTest::newRow("the page, as asked on the LAN")
        << QByteArray("192.168.1.20:8080") << QByteArray("http://192.168.1.20:8080") << true;
    QTest::newRow("the page, its host in capitals")
        << QByteArray("field.local:8080") << QByteArray("http://FIELD.local:8080") << true;
    QTest::newRow("another site") << QByteArray("192.168.1.20:8080")
                                  << QByteArray("http://evil.example") << false;
    QTest::newRow("another server of this machine")
        << QByteArray("192.168.1.20:8080") << QByteArray("http://192.168.1.20:9090") << false;
    // An Origin without a port is not the same as the Host's explicit :8080, so it is refused.
    QTest::newRow("another port that defaults")
        << QByteArray("192.168.1.20:8080") << QByteArray("http://192.168.1.20") << false;
    QTest::newRow("over TLS, which this server never serves")
        << QByteArray("192.168.1.20:8080") << QByteArray("https://192.168.1.20:8080") << false;
    QTest::newRow("a page without an origin of its own")
        << QByteArray("192.168.1.20:8080") << QByteArray("null") << false;
    QTest::newRow("two origins") << QByteArray("192.168.1.20:8080")
                                 << QByteArray("http://192.168.1.20:8080, http://evil.example")
                                 << false;
}

void LiveServerTest::onlyThePagesOwnPagesWatch()
{
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, origin);
    QFETCH(bool, watches);

    Served served;
    LoopbackServer::Peer peer = support::connectToLoopback(served.server.port());
    peer.send(webSocketRequest(origin.toStdString(), host.toStdString()));
    Heard heard;
    const QDeadlineTimer deadline(std::chrono::seconds(2));
    // Reads only up to the end of the handshake answer, because an accepted viewer's connection
    // stays open and would keep the loop running until the deadline.
    while (!heard.ended && heard.bytes.find("\r\n\r\n") == std::string::npos &&
           !deadline.hasExpired()) {
        QTest::qWait(5);
        heard.bytes += peer.readArrived(heard.ended);
    }
    // Only the status line is compared: 101 lets the viewer watch, and 403 refuses it.
    const std::string answer = heard.bytes.substr(0, heard.bytes.find("\r\n"));
    QCOMPARE(answer, watches ? "HTTP/1.1 101 Switching Protocols" : "HTTP/1.1 403 Forbidden");
    QTRY_COMPARE_WITH_TIMEOUT(served.server.viewerCount(), watches ? 1 : 0, kTimeoutMs);
    // A refused request must also have its connection closed.
    if (!watches)
        QVERIFY(hear(peer).ended);
}

void LiveServerTest::aViewerThatDoesNotReadIsSkippedAndThenShownTheNewestField()
{
    constexpr int kTanks = 200;
    constexpr int kFrames = 400;
    Served served;
    served.server.showGame(crowd(kTanks, 0));
    PageViewer reading(served.url("/live", "ws"));
    QTRY_COMPARE_WITH_TIMEOUT(reading.messages().size(), 2, kTimeoutMs);
    LoopbackServer::Peer stalled = stalledViewer(served.server.port());
    QVERIFY(stalled.isValid());
    QTRY_COMPARE_WITH_TIMEOUT(served.server.viewerCount(), 2, kTimeoutMs);

    // expected goes through the same frames as the server, so it holds the size of everything a
    // viewer that keeps up is sent, and the newest full field.
    web::LiveFrames expected;
    qsizetype sent = 0;
    for (int step = 1; step <= kFrames; ++step) {
        const views::GameViews views = crowd(kTanks, step);
        sent += expected.next(views).toUtf8().size();
        served.server.showGame(views);
        // Lets the server write between frames, so the reading viewer keeps up while the stalled
        // one's queue fills up.
        QCoreApplication::processEvents();
    }
    // The reader keeps its pace: every change, none skipped.
    QTRY_COMPARE_WITH_TIMEOUT(reading.messages().size(), 2 + kFrames, kTimeoutMs);

    // Now it reads all that was queued for it.
    std::string received;
    // Keeps reading until ten reads of 20 ms in a row come back empty, about 200 ms of silence,
    // which is taken to mean the server has finished sending what it held.
    for (int quiet = 0; quiet < 10;) {
        QCoreApplication::processEvents();
        const std::string more = stalled.read(1 << 20, std::chrono::milliseconds(20));
        quiet = more.empty() ? quiet + 1 : 0;
        received += more;
    }
    const QStringList messages = textMessages(received);
    // Far less than was sent to the reader: what it could not take was skipped, not kept...
    QVERIFY2(qsizetype(received.size()) < sent / 4,
             qPrintable(QString("%1 of %2 bytes").arg(received.size()).arg(sent)));
    // ...and once it drained, it was shown the newest field in full.
    QVERIFY(messages.size() >= 3);
    QVERIFY(messages.size() < 2 + kFrames);
    QCOMPARE(messages.last(), expected.full());
}

QTEST_GUILESS_MAIN(LiveServerTest)
#include "tst_live_server.moc"
