// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "page_watch.h"

#include "loopback_server.h"
#include "page_viewer.h"
#include "server_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <string>

using support::connectToLoopback;
using support::LoopbackServer;
using support::pageUrl;
using support::PageViewer;

namespace bench::scale {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kMoveInterval = 200ms;
// The probe's tank stands at x = kFirstX + 2 k for its move k (mod kPlaces), which a viewer reads
// back from the tank's centre; an x that starts with 2 reads as only one report.
constexpr int kPlaces = 50;
constexpr double kFirstX = 200;
constexpr double kY = 200;
constexpr double kHalfTank = 15;
const QString kProbeNumber = QStringLiteral("P");

// A WebSocket message's size on the wire, as a server sends it, unmasked.
qsizetype framedSize(qsizetype payload)
{
    return payload + (payload < 126 ? 2 : payload < 65536 ? 4 : 10);
}

struct Probe {
    LoopbackServer::Peer connection;
    std::array<std::optional<Clock::time_point>, kPlaces> sentAt{};
    int moves = 0;

    void move()
    {
        const int place = moves++ % kPlaces;
        const std::string x = std::to_string(int(kFirstX) + 2 * place) + ".0";
        connection.send(kProbeNumber.toStdString() + "0" + x + " " + std::to_string(int(kY)) +
                        ".0;0.0\r\n");
        sentAt[std::size_t(place)] = Clock::now();
    }
};

// One viewer's reading of the frames: the probe's id from the players, its tank's moves from the
// tanks.
class Reading {
public:
    Reading(const Probe &probe, PageWatch &watch, Clock::time_point steadyFrom,
            Clock::time_point steadyUntil)
        : probe_(probe)
        , watch_(watch)
        , steadyFrom_(steadyFrom)
        , steadyUntil_(steadyUntil)
    {
    }

    void take(const QString &message)
    {
        const Clock::time_point now = Clock::now();
        if (now >= steadyFrom_ && now < steadyUntil_)
            bytes_ += framedSize(message.toUtf8().size());
        const QJsonObject frame = QJsonDocument::fromJson(message.toUtf8()).object();
        for (const QJsonValue &player : frame.value("p").toArray())
            if (player.toArray().at(1).toString() == kProbeNumber)
                probeId_ = player.toArray().at(0).toInteger();
        // A full frame shows where the tank is, not when it got there.
        if (!probeId_ || frame.contains("full"))
            return;
        for (const QJsonValue &tank : frame.value("t").toArray()) {
            const QJsonArray mark = tank.toArray();
            if (mark.at(0).toInteger() != *probeId_)
                continue;
            const int place = int(mark.at(1).toDouble() - kHalfTank - kFirstX) / 2;
            if (place < 0 || place >= kPlaces || !probe_.sentAt[std::size_t(place)])
                continue;
            watch_.latencies.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                now - *probe_.sentAt[std::size_t(place)]));
        }
    }

    qsizetype bytes() const { return bytes_; }

private:
    const Probe &probe_;
    PageWatch &watch_;
    Clock::time_point steadyFrom_;
    Clock::time_point steadyUntil_;
    std::optional<qint64> probeId_;
    qsizetype bytes_ = 0;
};

} // namespace

PageWatch watchPage(quint16 gamePort, quint16 pagePort, int viewers, Clock::time_point start,
                    std::chrono::seconds seconds)
{
    PageWatch watch;
    const Clock::time_point steadyFrom = start + kSteadyFrom;
    const Clock::time_point steadyUntil = start + seconds - kSteadyUntilEnd;
    Probe probe{connectToLoopback(gamePort)};
    std::vector<std::unique_ptr<PageViewer>> sockets;
    std::vector<std::unique_ptr<Reading>> readings;
    for (int viewer = 0; viewer < viewers; ++viewer) {
        sockets.push_back(std::make_unique<PageViewer>(pageUrl(pagePort, "/live", "ws")));
        readings.push_back(std::make_unique<Reading>(probe, watch, steadyFrom, steadyUntil));
        QObject::connect(
            &sockets.back()->socket(), &QWebSocket::textMessageReceived,
            [reading = readings.back().get()](const QString &message) { reading->take(message); });
    }

    QEventLoop loop;
    QTimer moves;
    QObject::connect(&moves, &QTimer::timeout, [&probe] { probe.move(); });
    moves.start(kMoveInterval);
    QTimer::singleShot(
        std::chrono::duration_cast<std::chrono::milliseconds>(start + seconds - Clock::now()),
        &loop, &QEventLoop::quit);
    loop.exec();

    if (viewers > 0) {
        qsizetype bytes = 0;
        for (const auto &reading : readings)
            bytes += reading->bytes();
        const std::chrono::duration<double> steady = steadyUntil - steadyFrom;
        watch.bytesPerViewerPerSecond = double(bytes) / viewers / steady.count();
    }
    for (const auto &socket : sockets)
        socket->socket().close();
    probe.connection.close();
    // Let the closes go out before the server is checked for connections left.
    QCoreApplication::processEvents();
    return watch;
}

} // namespace bench::scale
