// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "page_watch.h"

#include "loopback_server.h"
#include "page_viewer.h"
#include "server_run.h"
#include "swarm/simulated_client.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cmath>
#include <map>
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

// The probe drives as a client does, one tank step a second to the right from where every tank
// starts, so that the game takes each of its reports; a viewer reads the move back from the
// tank's centre.
constexpr auto kMoveInterval = 1s;
constexpr double kRightwards = 90;
const QString kProbeNumber = QStringLiteral("P");

// A WebSocket message's size on the wire, as a server sends it, unmasked.
qsizetype framedSize(qsizetype payload)
{
    return payload + (payload < 126 ? 2 : payload < 65536 ? 4 : 10);
}

struct Probe {
    LoopbackServer::Peer connection;
    swarm::SimulatedClient client{kProbeNumber.toStdU16String(), core::kTankStart, kRightwards};
    // When the tank was sent to each whole x of its left edge.
    std::map<int, Clock::time_point> sentAt{};

    void move()
    {
        connection.send(client.drive() + "\r\n");
        sentAt[int(std::lround(client.tank().x))] = Clock::now();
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
            const int place = int(std::lround(mark.at(1).toDouble() - core::kTankBox.width / 2.0));
            // A frame may show the tank again where it stood, for another of its changes.
            const auto sent = probe_.sentAt.find(place);
            if (sent == probe_.sentAt.end() || place == shownAt_)
                continue;
            shownAt_ = place;
            watch_.latencies.push_back(
                std::chrono::duration_cast<std::chrono::microseconds>(now - sent->second));
        }
    }

    qsizetype bytes() const { return bytes_; }

private:
    const Probe &probe_;
    PageWatch &watch_;
    Clock::time_point steadyFrom_;
    Clock::time_point steadyUntil_;
    std::optional<qint64> probeId_;
    std::optional<int> shownAt_;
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
