// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/viewers.h"

#include "web/live_frames.h"

#include <QWebSocket>
#include <algorithm>

namespace web {

namespace {

// A control frame is at most this long; PageSeats takes a seat's longer messages.
constexpr quint64 kLongestFromViewer = 125;

// A socket counts as drained while its queued bytes are at most kBacklogBound, so one exactly at
// 64 KiB is still sent frames.
bool isDrained(const QWebSocket &socket)
{
    return socket.bytesToWrite() <= Viewers::kBacklogBound;
}

} // namespace

Viewers::Viewers(const PageLimits &limits, LiveFrames &frames, QObject *parent)
    : QObject(parent)
    , most_(limits.viewers)
    , mostPerAddress_(limits.viewersPerAddress)
    , frames_(frames)
    , shares_(limits.viewers, limits.viewersPerAddress)
{
}

void Viewers::setHello(const QString &hello)
{
    hello_ = hello;
}

QWebSocket *Viewers::add(std::unique_ptr<QWebSocket> socket)
{
    QWebSocket *added = socket.release();
    // Taking the parent moves ownership to this object once the unique_ptr lets go.
    added->setParent(this);
    const bool full = shares_.isFull();
    std::optional<AddressShares::Share> share =
        full ? std::nullopt : shares_.take(added->peerAddress().toIPv4Address());
    if (!share) {
        // A socket that is turned away deletes itself once its close completes; it never enters
        // viewers_.
        connect(added, &QWebSocket::disconnected, added, &QObject::deleteLater);
        added->close(
            QWebSocketProtocol::CloseCodePolicyViolated,
            full ? QStringLiteral("This field already has its %1 viewers: try again later.")
                       .arg(most_)
                 : QStringLiteral("This field already has %1 viewers from your address: try again "
                                  "later.")
                       .arg(mostPerAddress_));
        return nullptr;
    }
    // Frames and messages from a viewer are capped at 125 bytes, the length of a control frame.
    added->setMaxAllowedIncomingFrameSize(kLongestFromViewer);
    added->setMaxAllowedIncomingMessageSize(kLongestFromViewer);
    connect(added, &QWebSocket::disconnected, this, [this, added] { drop(added); });
    // Only a viewer out of step is helped here: as soon as writing brings its queue down to the
    // bound, it gets a full frame and is in step again.
    connect(added, &QWebSocket::bytesWritten, this, [this, added] {
        if (Viewer *viewer = find(added); viewer && !viewer->inStep)
            sendFullIfDrained(*viewer);
    });
    // The address share stays held for as long as this entry stays in viewers_.
    viewers_.push_back({added, std::move(*share), false});
    added->sendTextMessage(hello_);
    sendFullIfDrained(viewers_.back());
    return added;
}

// Three cases: a viewer out of step tries for a full frame; one in step and drained gets the
// change; one in step but backlogged is skipped and marked out of step, since later changes would
// no longer apply to what it shows.
void Viewers::sendChange(const QString &change)
{
    for (Viewer &viewer : viewers_)
        if (!viewer.inStep)
            sendFullIfDrained(viewer);
        else if (isDrained(*viewer.socket))
            viewer.socket->sendTextMessage(change);
        else
            viewer.inStep = false;
}

void Viewers::sendFullIfDrained(Viewer &viewer)
{
    if (isDrained(*viewer.socket)) {
        viewer.socket->sendTextMessage(frames_.full());
        viewer.inStep = true;
    }
}

void Viewers::drop(QWebSocket *socket)
{
    if (Viewer *viewer = find(socket)) {
        // The index comes from the pointer's distance into the vector, which is valid because find
        // returns a pointer into viewers_.
        viewers_.erase(viewers_.begin() + (viewer - viewers_.data()));
        socket->deleteLater();
    }
}

Viewers::Viewer *Viewers::find(QWebSocket *socket)
{
    const auto found =
        std::find_if(viewers_.begin(), viewers_.end(),
                     [socket](const Viewer &viewer) { return viewer.socket == socket; });
    // Null for a socket that is not a viewer, e.g. one already dropped.
    return found == viewers_.end() ? nullptr : &*found;
}

} // namespace web
