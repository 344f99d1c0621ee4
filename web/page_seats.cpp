// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/page_seats.h"

#include "web/seat_message.h"

#include <QHostAddress>
#include <QWebSocket>
#include <algorithm>

namespace web {

namespace {

const server::LineRate kMessageRate{PageSeats::kMostMessages, PageSeats::kMostMessages};

// The page's own address:port, as the game's log names a client.
std::string peerOf(const QWebSocket &socket)
{
    const QHostAddress address(socket.peerAddress().toIPv4Address());
    return (address.toString() + ':' + QString::number(socket.peerPort())).toStdString();
}

} // namespace

PageSeats::PageSeats(QObject *parent)
    : QObject(parent)
{
    // Single-shot: armDue sets it to the seats' next due time and sets it again after every change
    // to them.
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, &PageSeats::serveDue);
    connect(&keepAlive_, &QTimer::timeout, this, &PageSeats::keepAlive);
    // Runs for as long as PageSeats lives, whether or not any page is watched.
    keepAlive_.start(kPingInterval);
}

void PageSeats::setSeats(seat::Seats *seats)
{
    seats_ = seats;
    armDue();
}

void PageSeats::watch(QWebSocket *socket)
{
    const Clock::time_point now = Clock::now();
    // Ids go up by one for each page; the page starts with a whole message budget and counts as
    // heard now, so keepAlive gives it a full kSilentFor.
    pages_.emplace(socket, Page{nextId_++, server::LineBudget(kMessageRate, now), now});
    // QWebSocket refuses a longer frame or message itself, before receive sees it.
    socket->setMaxAllowedIncomingFrameSize(kLongestMessage);
    socket->setMaxAllowedIncomingMessageSize(kLongestMessage);
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString &text) { receive(socket, text); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket] {
        end(socket, QStringLiteral("A page sends its seat's messages as text."));
    });
    // A pong only marks the page as heard; a page no longer watched is passed over.
    connect(socket, &QWebSocket::pong, this, [this, socket] {
        if (const auto found = pages_.find(socket); found != pages_.end())
            found->second.heardAt = Clock::now();
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { ended(socket); });
}

void PageSeats::receive(QWebSocket *socket, const QString &text)
{
    const auto found = pages_.find(socket);
    // A page already being closed, for a broken rule or a seat taken on another page, has nothing
    // more done for it.
    if (found == pages_.end() || found->second.ending)
        return;
    Page &page = found->second;
    const Clock::time_point now = Clock::now();
    page.heardAt = now;
    // The budget is taken before the text is read, so messages that are not of the protocol use it
    // up too.
    if (!page.messages.take(now)) {
        end(socket, QStringLiteral("More than %1 messages a second.").arg(kMostMessages));
        return;
    }
    const std::optional<SeatMessage> message = readSeatMessage(text);
    if (!message) {
        end(socket, QStringLiteral("Not a message of the seat's protocol."));
        return;
    }
    // Join and rejoin are answered even without seats, with a refusal; a turn or press without
    // seats returns before played and armDue.
    if (const auto *join = std::get_if<JoinMessage>(&*message))
        answerJoin(socket, page, join->playerNumber);
    else if (const auto *rejoin = std::get_if<RejoinMessage>(&*message))
        answerRejoin(socket, page, rejoin->token);
    else if (!seats_)
        return;
    else if (const auto *turn = std::get_if<TurnMessage>(&*message))
        seats_->turn(page.id, turn->dx, turn->dy);
    else if (const auto *press = std::get_if<PressMessage>(&*message))
        seats_->press(page.id, press->button, now);
    // Emitted after every message handled, a refused join included.
    emit played();
    armDue();
}

void PageSeats::answerJoin(QWebSocket *socket, const Page &page, const QString &playerNumber)
{
    if (!seats_) {
        socket->sendTextMessage(refusalAnswer(QStringLiteral("A replay takes no players.")));
        return;
    }
    const quint32 address = socket->peerAddress().toIPv4Address();
    answer(socket, seats_->join(page.id, address, peerOf(*socket), playerNumber.toStdU16String(),
                                Clock::now()));
}

void PageSeats::answerRejoin(QWebSocket *socket, const Page &page, const QString &token)
{
    if (!seats_) {
        socket->sendTextMessage(refusalAnswer(QStringLiteral("A replay takes no players.")));
        return;
    }
    answer(socket, seats_->rejoin(page.id, token.toStdString()));
}

void PageSeats::answer(QWebSocket *socket, const seat::Answer &answer)
{
    if (const auto *refusal = std::get_if<std::string>(&answer)) {
        socket->sendTextMessage(refusalAnswer(QString::fromStdString(*refusal)));
        return;
    }
    const seat::Taken &taken = std::get<seat::Taken>(answer);
    socket->sendTextMessage(seatAnswer(taken));
    // When the seat was taken from another page, that page, if still watched, is marked ending
    // before it is closed with kSeatTakenCode, so that its late messages are passed over.
    if (!taken.replaced)
        return;
    if (QWebSocket *old = socketOf(*taken.replaced)) {
        pages_.at(old).ending = true;
        old->close(QWebSocketProtocol::CloseCode(kSeatTakenCode),
                   QStringLiteral("Your seat plays on another page now."));
    }
}

void PageSeats::end(QWebSocket *socket, const QString &reason)
{
    // Marked first: messages that arrive between the close and disconnected are passed over by
    // receive.
    pages_.at(socket).ending = true;
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, reason);
}

void PageSeats::ended(QWebSocket *socket)
{
    // The only place a page leaves pages_; the seats hear of it only when there are seats.
    const auto found = pages_.find(socket);
    if (found == pages_.end())
        return;
    const seat::SocketId id = found->second.id;
    pages_.erase(found);
    if (seats_) {
        seats_->socketEnded(id, Clock::now());
        emit played();
        armDue();
    }
}

// A page whose phone went to sleep, or whose Wi-Fi went, may never close its socket: it stops
// answering the pings, which browsers answer by themselves otherwise.
void PageSeats::keepAlive()
{
    const Clock::time_point now = Clock::now();
    std::vector<QWebSocket *> silent;
    // Silent sockets are only gathered here and aborted after the loop, since an abort can emit
    // disconnected at once, and ended would erase from pages_ under the loop.
    for (auto &[socket, page] : pages_) {
        if (now - page.heardAt > kSilentFor)
            silent.push_back(socket);
        else
            socket->ping();
    }
    for (QWebSocket *socket : silent)
        socket->abort();
}

void PageSeats::serveDue()
{
    // Only due_ calls this, and armDue starts it only while seats_ is set; setSeats stops it when
    // seats_ becomes null.
    seats_->runDue(Clock::now());
    emit played();
    armDue();
}

void PageSeats::armDue()
{
    const std::optional<Clock::time_point> due = seats_ ? seats_->nextDue() : std::nullopt;
    if (!due) {
        due_.stop();
        return;
    }
    // Rounded up, so the timer never fires before the due time: 2.3 ms left gives 3 ms; a time
    // already past gives 0, firing at once.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
    due_.start(std::max(left, std::chrono::milliseconds(0)));
}

QWebSocket *PageSeats::socketOf(seat::SocketId id) const
{
    // A search through every page; ids are given one to each page, so the first match is the only
    // one.
    const auto found =
        std::ranges::find_if(pages_, [id](const auto &entry) { return entry.second.id == id; });
    return found == pages_.end() ? nullptr : found->first;
}

} // namespace web
