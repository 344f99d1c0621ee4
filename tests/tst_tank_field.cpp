// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/palette.h"
#include "loopback_server.h"
#include "server_process.h"
#include "virtual_display.h"
#include "window_pixels.h"

#include <QtTest>
#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// The leavers' grey, and the client's background grey that fills the field.
const QColor kLeaverGrey(150, 150, 150);
constexpr QRgb kFieldGrey = 0xf0f0f0;
constexpr double kFieldWidth = 380;
// The picture is drawn smoothly scaled: its edges blend, its inside keeps the colour.
constexpr int kColourTolerance = 6;
// Enough of a colour in a box that it cannot be a blended edge of something else.
constexpr int kShownPixels = 20;
// A machine under load may take its time to show anything.
constexpr int kShowTimeoutMs = 20000;

QColor playerColour(std::size_t index)
{
    const game::Rgb rgb = game::kPlayerColours.at(index);
    return {rgb.red, rgb.green, rgb.blue};
}

bool isNear(QRgb pixel, const QColor &colour)
{
    return std::abs(qRed(pixel) - colour.red()) <= kColourTolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= kColourTolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= kColourTolerance;
}

// What tank-field's window shows, with the field found in it: the one region that the field's
// grey fills from top to bottom. Its columns are the ones mostly of that grey; its rows are
// counted within them only, since the scoreboard's header has rows of that grey too.
class FieldPicture {
public:
    explicit FieldPicture(QImage image)
        : image_(std::move(image))
    {
        const auto share = [&](int x0, int x1, int y0, int y1) {
            int grey = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    grey += (image_.pixel(x, y) & 0xffffff) == kFieldGrey;
            return double(grey) / ((x1 - x0) * (y1 - y0));
        };
        int left = -1, right = -1, top = -1, bottom = -1;
        for (int x = 0; x < image_.width(); ++x) {
            if (share(x, x + 1, 0, image_.height()) > 0.5) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        for (int y = 0; left >= 0 && y < image_.height(); ++y) {
            if (share(left, right + 1, y, y + 1) > 0.5) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        // The edge's inner pixel is the field's outermost one.
        if (top >= 0)
            field_ = QRectF(QPointF(left - 1, top - 1), QPointF(right + 2, bottom + 2));
    }

    bool hasField() const { return !field_.isEmpty(); }
    QRectF field() const { return field_; }

    // How many pixels within a box of field pixels have the colour.
    int count(const QRectF &box, const QColor &colour) const
    {
        const double scale = field_.width() / kFieldWidth;
        const QRect pixels = QRectF(field_.topLeft() + box.topLeft() * scale, box.size() * scale)
                                 .toAlignedRect()
                                 .intersected(image_.rect());
        int matching = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                matching += isNear(image_.pixel(x, y), colour);
        return matching;
    }

    // The palette colour that fills much of the box, if exactly one does.
    std::optional<std::size_t> playerColourIn(const QRectF &box) const
    {
        std::optional<std::size_t> found;
        for (std::size_t colour = 0; colour < game::kPlayerColours.size(); ++colour) {
            if (count(box, playerColour(colour)) >= kShownPixels) {
                if (found)
                    return std::nullopt;
                found = colour;
            }
        }
        return found;
    }

private:
    QImage image_;
    QRectF field_;
};

// The boxes of a tank and of a shell whose report gives their top-left corner; a tank's is a
// square, so that turned by 90 degrees it covers the same place.
QRectF tankBox(double x, double y)
{
    return {x, y, 30, 30};
}

QRectF shellBox(double x, double y)
{
    return {x, y, 10, 15};
}

} // namespace

// tank-field as a user runs it, in an X server of the test's own, fed by loopback clients.
class TankFieldTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTanksAndShellsWhereTheirReportsPutThem();
    void portInUseIsOneLineAndStatus3WithoutADisplay();
    void badRoundSecondsIsAUsageError_data();
    void badRoundSecondsIsAUsageError();

private:
    FieldPicture picture();

    std::optional<VirtualDisplay> display_;
    quint32 window_ = 0;
};

void TankFieldTest::initTestCase()
{
    for (const char *tool : {"Xvfb", "xdotool"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    display_.emplace("1280x800x24");
    QVERIFY(!display_->name().isEmpty());
}

FieldPicture TankFieldTest::picture()
{
    return FieldPicture(windowPixels(display_->name(), window_));
}

void TankFieldTest::showsTanksAndShellsWhereTheirReportsPutThem()
{
    ServerProcess field(TANK_FIELD_PATH, {}, [&](QProcess &process) { display_->serve(process); });
    QVERIFY(field.port() != 0);
    window_ = display_->windowOf(field.pid());
    QVERIFY(window_ != 0);
    QTRY_VERIFY_WITH_TIMEOUT(picture().hasField(), kShowTimeoutMs);

    // Player 1 facing up, player 2 turned to the right: two tanks, each in a colour of its own.
    LoopbackServer::Peer first = connectToLoopback(field.port());
    LoopbackServer::Peer second = connectToLoopback(field.port());
    first.send("1048.0 246.0;0.0\r\n");
    second.send("20250.0 100.0;90.0\r\n");
    const QRectF firstTank = tankBox(48, 246);
    const QRectF secondTank = tankBox(250, 100);
    QTRY_VERIFY_WITH_TIMEOUT(picture().playerColourIn(firstTank) &&
                                 picture().playerColourIn(secondTank),
                             kShowTimeoutMs);
    const FieldPicture both = picture();
    const std::size_t firstColour = *both.playerColourIn(firstTank);
    const std::size_t secondColour = *both.playerColourIn(secondTank);
    QVERIFY(firstColour != secondColour);
    // Nothing of either between them.
    QCOMPARE(both.playerColourIn(QRectF(120, 160, 100, 60)), std::nullopt);

    // A shell shows in its player's colour, and goes 1.5 s after its last report.
    const QRectF shell = shellBox(48, 150);
    const Clock::time_point shellSent = Clock::now();
    first.send("1148.0 150.0;0.0\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(picture().count(shell, playerColour(firstColour)) >= kShownPixels,
                             kShowTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(picture().count(shell, playerColour(firstColour)) == 0,
                             kShowTimeoutMs);
    QVERIFY(Clock::now() - shellSent >= 1500ms);
    QCOMPARE(picture().playerColourIn(firstTank), firstColour);

    // A player who leaves turns grey at once, and is gone from the field 5 s later.
    const Clock::time_point left = Clock::now();
    second.close();
    QTRY_VERIFY_WITH_TIMEOUT(picture().count(secondTank, kLeaverGrey) >= kShownPixels &&
                                 !picture().playerColourIn(secondTank),
                             kShowTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(picture().count(secondTank, kLeaverGrey) == 0, kShowTimeoutMs);
    QVERIFY(Clock::now() - left >= 5s);
    QCOMPARE(picture().playerColourIn(firstTank), firstColour);

    // SIGTERM stops it as Ctrl-C does.
    field.process().terminate();
    QVERIFY(field.process().waitForFinished(10000));
    QCOMPARE(field.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(field.process().exitCode(), 0);
    QCOMPARE(field.events().constLast(), "stopped by SIGTERM");
}

void TankFieldTest::portInUseIsOneLineAndStatus3WithoutADisplay()
{
    LoopbackServer occupant;
    const QString port = QString::number(occupant.port());

    QProcess field;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    field.setProcessEnvironment(environment);
    field.start(TANK_FIELD_PATH, {"--port", port});
    QVERIFY(field.waitForFinished(10000));

    QCOMPARE(field.exitStatus(), QProcess::NormalExit);
    QCOMPARE(field.exitCode(), 3);
    QCOMPARE(field.readAllStandardOutput(), QByteArray());
    QCOMPARE(QString::fromLatin1(field.readAllStandardError()),
             "tank-field: cannot listen on 127.0.0.1:" + port + ": Address already in use\n");
}

void TankFieldTest::badRoundSecondsIsAUsageError_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::newRow("zero") << "0";
    QTest::newRow("beyond a day") << "86401";
    QTest::newRow("a fraction") << "1.5";
    QTest::newRow("a sign") << "+5";
    QTest::newRow("empty") << "";
}

void TankFieldTest::badRoundSecondsIsAUsageError()
{
    QFETCH(QString, seconds);

    QProcess field;
    field.start(TANK_FIELD_PATH, {"--port", "0", "--round-seconds", seconds});
    QVERIFY(field.waitForFinished(10000));

    QCOMPARE(field.exitCode(), 2);
    QCOMPARE(field.readAllStandardOutput(), QByteArray());
    const QStringList err = QString::fromLatin1(field.readAllStandardError()).split('\n');
    QCOMPARE(err.value(0), "tank-field: --round-seconds needs a whole number of seconds from 1 to "
                           "86400, not '" +
                               seconds + "'");
    QVERIFY2(err.value(1).startsWith("Usage: tank-field "), qPrintable(err.value(1)));
}

QTEST_GUILESS_MAIN(TankFieldTest)
#include "tst_tank_field.moc"
