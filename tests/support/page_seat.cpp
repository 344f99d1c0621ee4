// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "page_seat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace support {

namespace {

// How long answerTo waits, in milliseconds, for a seat or a refusal.
constexpr int kAnswerWaitMs = 10000;

QString compact(const QJsonObject &message)
{
    // One line of compact JSON: turn(0.5, -1) sends {"turn":[0.5,-1]}.
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

} // namespace

PageSeat::PageSeat(quint16 pagePort)
    : viewer_(pageUrl(pagePort, "/live", "ws"))
{
}

QString PageSeat::peer()
{
    return QString("127.0.0.1:%1").arg(socket().localPort());
}

bool PageSeat::waitConnected(std::chrono::milliseconds timeout)
{
    // Runs the event loop until the socket is connected or the time is up.
    return QTest::qWaitFor([this] { return socket().state() == QAbstractSocket::ConnectedState; },
                           int(timeout.count()));
}

QJsonObject PageSeat::join(const QString &playerNumber)
{
    return answerTo({{"join", playerNumber}});
}

QJsonObject PageSeat::rejoin(const QString &token)
{
    return answerTo({{"rejoin", token}});
}

void PageSeat::turn(double dx, double dy)
{
    sendText(compact({{"turn", QJsonArray{dx, dy}}}));
}

void PageSeat::press(const QString &button)
{
    sendText(compact({{"press", button}}));
}

void PageSeat::sendText(const QString &message)
{
    socket().sendTextMessage(message);
    // flush writes the frame out at once rather than at the event loop's next turn.
    socket().flush();
}

QJsonObject PageSeat::answerTo(const QJsonObject &message)
{
    sendText(compact(message));
    QJsonObject answer;
    // Empty when none came in time.
    (void)QTest::qWaitFor(
        [&] {
            // answersTaken_ persists across calls, so each answer is returned once and earlier
            // messages are not scanned again; messages holding neither seat nor refused are passed
            // over for good.
            for (; answersTaken_ < viewer_.messages().size(); ++answersTaken_) {
                const QJsonObject next = viewer_.message(answersTaken_);
                if (next.contains("seat") || next.contains("refused")) {
                    answer = next;
                    // The extra step is needed because returning skips the loop's own increment.
                    ++answersTaken_;
                    return true;
                }
            }
            return false;
        },
        kAnswerWaitMs);
    return answer;
}

} // namespace support
