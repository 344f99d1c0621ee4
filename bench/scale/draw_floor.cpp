// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The floor of drawing the game on this machine: the least that showing what tank-swarm plays
// costs. One epoll loop, woken through Qt's event loop, accepts every client and reads its lines
// as the epoll floor does, keeping each connection's last tank and shell; one plain widget draws
// every tank, shell and player number in one paint pass, at most 30 times a second, each copied
// 1:1 from a picture made once for its colour and angle (or its number) at the view's scale. No
// game, no scoreboard, no log. Its window has tank-field's menu bar and status line, so that its
// field gets the same height, and so the same scale. Listens on loopback at a port of the system's
// choice, says where as the servers do, and on SIGTERM prints how many lines came and exits.
#include "core/field_geometry.h"
#include "descriptors/fd.h"
#include "floor_start.h"
#include "game/palette.h"
#include "link/report_line/report_reader.h"
#include "server/sockets.h"
#include "views/field_look.h"
#include "views/tank_tint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kFrameMs = 1000 / 30;
constexpr std::uint64_t kUnusedFrames = 64;
constexpr double kFieldWidth = core::kFieldWidth;
constexpr double kFieldHeight = core::kFieldHeight;
const int kColours = int(game::kPlayerColours.size());
const QSizeF kTankSize(core::kTankBox.width, core::kTankBox.height);
const QSizeF kShellSize(core::kShellBox.width, core::kShellBox.height);

// Where a report put an object: the centre of its box, and its angle.
struct Seen {
    QPointF centre;
    float angle = 0;
    bool shown = false;
};

struct Client {
    descriptors::Fd fd;
    std::string pending;
    std::optional<std::string> player;
    int colour = 0;
    Seen tank;
    Seen shell;
    QImage label;
};

// A picture in view pixels of what `draw` draws in field pixels about (0, 0) within `reach`.
QImage sprite(double scale, double reach, const std::function<void(QPainter &)> &draw)
{
    const int side = 2 * int(std::ceil(reach * scale));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(side / 2.0, side / 2.0);
    painter.scale(scale, scale);
    draw(painter);
    painter.end();
    // A copy, without the paint engine that the image keeps once painted on: some 40 kB each.
    return image.copy();
}

class FloorField : public QWidget {
public:
    explicit FloorField(server::Listener listener)
        : listener_(std::move(listener))
        , epoll_(::epoll_create1(EPOLL_CLOEXEC))
    {
        watch(listener_.fd.get());
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGTERM);
        stop_ = descriptors::Fd(::signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK));
        watch(stop_.get());
        auto *ready = new QSocketNotifier(epoll_.get(), QSocketNotifier::Read, this);
        connect(ready, &QSocketNotifier::activated, this, [this] { readReady(); });
        frame_.setSingleShot(true);
        frame_.setTimerType(Qt::PreciseTimer);
        connect(&frame_, &QTimer::timeout, this, [this] { update(); });
        // Its paint covers every pixel.
        setAttribute(Qt::WA_OpaquePaintEvent);
        font_.setPixelSize(int(views::kLabelSize));
        const QImage picture = views::tankPicture();
        for (int colour = 0; colour < kColours; ++colour)
            tinted_.push_back(views::tinted(picture, views::playerColour(colour)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        sinceFrame_.start();
        if (++frames_ % kUnusedFrames == 0)
            for (Pictures *pictures : {&tanks_, &shells_})
                std::erase_if(*pictures, [&](const auto &picture) {
                    return picture.second.drawnIn + kUnusedFrames < frames_;
                });
        const double scale = std::min(width() / kFieldWidth, height() / kFieldHeight);
        if (scale != scale_)
            rescale(scale);
        const QPointF origin((width() - kFieldWidth * scale) / 2,
                             (height() - kFieldHeight * scale) / 2);
        const auto at = [&](QPointF centre, QSizeF halfSize) {
            const QPointF topLeft =
                origin + centre * scale - QPointF(halfSize.width(), halfSize.height());
            return QPoint(int(std::lround(topLeft.x())), int(std::lround(topLeft.y())));
        };
        QPainter painter(this);
        // Each pixel once.
        const QRect field =
            QRectF(origin, QSizeF(kFieldWidth, kFieldHeight) * scale).toAlignedRect();
        for (const QRect &strip : QRegion(rect()) - field)
            painter.fillRect(strip, views::qColor(views::kSurroundRgb));
        painter.fillRect(field, views::qColor(core::kFieldGrey));
        painter.setPen(QPen(views::qColor(views::kEdgeRgb), views::kEdgeWidth));
        painter.drawRect(field);
        for (const auto &client : clients_)
            if (client && client->tank.shown) {
                const QImage &tank = tankPicture(client->colour, client->tank.angle);
                painter.drawImage(at(clamped(client->tank.centre), QSizeF(tank.size()) / 2), tank);
            }
        for (const auto &client : clients_)
            if (client && client->shell.shown) {
                const QImage &shell = shellPicture(client->colour, client->shell.angle);
                painter.drawImage(at(client->shell.centre, QSizeF(shell.size()) / 2), shell);
            }
        // Beside the tank, its text where tank-field puts it when nothing is in the way.
        const double gap = views::kBoxReach + views::kLabelGap - views::kLabelHalo - 1;
        for (const auto &client : clients_)
            if (client && client->tank.shown) {
                if (client->label.isNull())
                    client->label = label(*client);
                const QPointF centre = clamped(client->tank.centre);
                const double left = centre.x() > views::kLabelsTurnLeftAt
                                        ? -gap - client->label.width() / scale
                                        : gap;
                painter.drawImage(
                    at(centre + QPointF(left, 0), QSizeF(0, client->label.height() / 2.0)),
                    client->label);
            }
    }

private:
    // Each with the frame that last drew it: one unused for a while goes, so that the many
    // angles of a long game do not pile up.
    struct Picture {
        QImage image;
        std::uint64_t drawnIn = 0;
    };
    using Pictures = std::unordered_map<std::uint64_t, Picture>;

    void watch(int fd)
    {
        epoll_event watched{EPOLLIN, {.fd = fd}};
        epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &watched);
    }

    void readReady()
    {
        std::array<epoll_event, 256> ready;
        int count = 0;
        do {
            count = ::epoll_wait(epoll_.get(), ready.data(), int(ready.size()), 0);
            for (int i = 0; i < count; ++i)
                take(ready[std::size_t(i)].data.fd);
        } while (count == int(ready.size()));
    }

    void take(int fd)
    {
        if (fd == stop_.get()) {
            std::printf("lines received: %llu\n", lines_);
            std::fflush(stdout);
            QApplication::quit();
            return;
        }
        if (fd == listener_.fd.get()) {
            server::Accepted accepted = server::acceptClient(fd);
            if (!accepted.fd)
                return;
            const int client = accepted.fd.get();
            watch(client);
            if (std::size_t(client) >= clients_.size())
                clients_.resize(std::size_t(client) + 1);
            clients_[std::size_t(client)] = std::make_unique<Client>();
            clients_[std::size_t(client)]->fd = std::move(accepted.fd);
            clients_[std::size_t(client)]->colour = nextColour_++ % kColours;
            return;
        }
        Client &client = *clients_[std::size_t(fd)];
        std::array<char, 64 * 1024> buffer;
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got > 0) {
            client.pending.append(buffer.data(), std::size_t(got));
            std::size_t start = 0;
            for (std::size_t end; (end = client.pending.find('\n', start)) != std::string::npos;
                 start = end + 1)
                read(client, std::string_view(client.pending).substr(start, end - start));
            client.pending.erase(0, start);
            if (!frame_.isActive())
                frame_.start(std::max(
                    0, kFrameMs - int(sinceFrame_.isValid() ? sinceFrame_.elapsed() : kFrameMs)));
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            // Closing takes it out of the epoll set too.
            clients_[std::size_t(fd)].reset();
            update();
        }
    }

    void read(Client &client, std::string_view line)
    {
        ++lines_;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const auto report = serverlink::readReport(line, client.player);
        if (!report)
            return;
        if (report->certain && report->report.player != client.player) {
            client.player = report->report.player;
            client.label = {};
        }
        const bool tank = report->report.kind == serverlink::ReportKind::Tank;
        const core::BoxSize box = tank ? core::kTankBox : core::kShellBox;
        Seen &seen = tank ? client.tank : client.shell;
        seen.centre =
            QPointF(report->report.x + box.width / 2.0, report->report.y + box.height / 2.0);
        seen.angle = float(report->report.angle);
        seen.shown = tank || QRectF(0, 0, kFieldWidth, kFieldHeight).contains(seen.centre);
    }

    static QPointF clamped(QPointF centre)
    {
        return {std::clamp(centre.x(), 0.0, kFieldWidth),
                std::clamp(centre.y(), 0.0, kFieldHeight)};
    }

    static std::uint64_t keyOf(int colour, float angle)
    {
        return std::uint64_t(std::bit_cast<std::uint32_t>(angle)) << 8 | unsigned(colour);
    }

    const QImage &tankPicture(int colour, float angle)
    {
        auto [found, isNew] = tanks_.try_emplace(keyOf(colour, angle));
        found->second.drawnIn = frames_;
        if (isNew)
            found->second.image = sprite(scale_, views::kBoxReach, [&](QPainter &painter) {
                const QImage &scaled = scaled_[std::size_t(colour)];
                QRectF box(QPointF(0, 0),
                           QSizeF(scaled.size()).scaled(kTankSize, Qt::KeepAspectRatio));
                box.moveCenter(QPointF(0, 0));
                painter.rotate(angle);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.drawImage(box, scaled);
            });
        return found->second.image;
    }

    const QImage &shellPicture(int colour, float angle)
    {
        auto [found, isNew] = shells_.try_emplace(keyOf(colour, angle));
        if (isNew)
            found->second.image =
                sprite(scale_, std::hypot(kShellSize.width(), kShellSize.height()) / 2 + 1,
                       [&](QPainter &painter) {
                           painter.rotate(angle);
                           painter.setPen(QPen(Qt::black, 1));
                           painter.setBrush(views::playerColour(colour));
                           QRectF box(QPointF(0, 0), kShellSize);
                           box.moveCenter(QPointF(0, 0));
                           painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
                       });
        return found->second.image;
    }

    QImage label(const Client &client) const
    {
        const QString text = QString::fromLatin1(client.player.value_or(""));
        const QFontMetricsF metrics(font_);
        const double halo = views::kLabelHalo + 1;
        const QSizeF size(metrics.horizontalAdvance(text) + 2 * halo, metrics.height() + 2 * halo);
        QImage image((size * scale_).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale_, scale_);
        QPainterPath path;
        path.addText(halo, halo + metrics.ascent(), font_, text);
        QPen pen(views::qColor(views::kLabelHaloRgb), 2 * views::kLabelHalo);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(path, pen);
        painter.fillPath(path, views::playerColour(client.colour));
        painter.end();
        return image.copy();
    }

    void rescale(double scale)
    {
        scale_ = scale;
        tanks_.clear();
        shells_.clear();
        scaled_.clear();
        for (const auto &client : clients_)
            if (client)
                client->label = {};
        for (const QImage &picture : tinted_) {
            const QSizeF fitted =
                QSizeF(picture.size())
                    .scaled(QSizeF(core::kTankBox.width, core::kTankBox.height) * scale,
                            Qt::KeepAspectRatio);
            scaled_.push_back(picture.scaled(int(std::ceil(fitted.width())),
                                             int(std::ceil(fitted.height())), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation));
        }
    }

    server::Listener listener_;
    descriptors::Fd epoll_;
    descriptors::Fd stop_;
    // By socket number.
    std::vector<std::unique_ptr<Client>> clients_;
    int nextColour_ = 0;
    unsigned long long lines_ = 0;
    QTimer frame_;
    QElapsedTimer sinceFrame_;
    QFont font_;
    std::vector<QImage> tinted_;
    std::vector<QImage> scaled_;
    double scale_ = 0;
    std::uint64_t frames_ = 0;
    Pictures tanks_;
    Pictures shells_;
};

} // namespace

int main(int argc, char **argv)
{
    // Before Qt's threads start, so that SIGTERM stays blocked in all of them and comes through
    // the loop's signalfd.
    bench::scale::FloorStart start = bench::scale::startFloor();
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Draw floor"));
    window.menuBar()->addMenu(QStringLiteral("&View"));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Draw floor"), &window), 1);
    auto *central = new QWidget(&window);
    auto *layout = new QHBoxLayout(central);
    layout->addWidget(new FloorField(std::move(start.listener)));
    window.setCentralWidget(central);
    // As tank-field stands beside the client: the screen's height less a window frame's title.
    const QRect screen = window.screen()->availableGeometry();
    const int height = screen.height() - 40;
    window.move(screen.left() + core::kFieldWidth + 40, screen.top());
    window.resize(height * core::kFieldWidth / core::kFieldHeight + 40, height);
    window.show();
    return application.exec();
}
