// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "core/field_geometry.h"
#include "core/motion.h"
#include "link/report_line/line_encoding.h"
#include "link/report_line/report.h"
#include "link/tcp_client.h"
#include "loopback_server.h"
#include "rows.h"

#include <QElapsedTimer>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <thread>

using support::connectToLoopback;
using support::LoopbackServer;

namespace bench {

namespace {

// Both sides take turns, in rounds and in blocks, so that a slow spell of the machine hits them
// alike.
constexpr int kRounds = 7;
// 100 blocks of 1000 samples for each side, the two sides alternating block by block.
constexpr int kReportSamples = 100'000;
constexpr int kReportBlock = 1'000;
// A prime stride visits every exponent and a spread of significands: about a million floats.
constexpr std::uint64_t kBitPatternStride = 4099;
// Repeats of the small typical set per round, so that a round lasts tens of milliseconds.
constexpr int kTypicalRepeats = 60;
// The reference always formats with one decimal, whatever precision a Number asks for.
constexpr int kReferenceDecimals = 1;
constexpr double kNumberTimeAim = 2.0;

// A value with the digit count that FormatReportNumber is given for it.
struct Number {
    float value;
    int precision;
};

struct Position {
    float x;
    float y;
    float angle;
};

// Tank positions as the drive step makes them, from the start position in every 5 degrees.
std::vector<Position> typicalPositions()
{
    // 72 headings times 40 steps gives 2880 positions.
    std::vector<Position> positions;
    for (int heading = 0; heading < 360; heading += 5) {
        // Each heading starts over from the tank's start position, and each step moves from the
        // previous one.
        core::FieldPoint at = core::kTankStart;
        for (int step = 0; step < 40; ++step) {
            at = core::motionStep(at, heading, core::kTankStep);
            positions.push_back({at.x, at.y, float(heading)});
        }
    }
    return positions;
}

// The result lengths are kept, so that no call can be left out.
volatile std::size_t keptLength;

// Format returns the length of the text it made, which is summed.
template <typename Format>
double numbersPerSecond(const std::vector<Number> &numbers, int repeats, Format format)
{
    std::size_t length = 0;
    QElapsedTimer clock;
    clock.start();
    for (int repeat = 0; repeat < repeats; ++repeat)
        for (const Number &number : numbers)
            length += format(number);
    // The store to a volatile is observable, so the summed lengths and the calls behind them must
    // all happen.
    keptLength = length;
    // Numbers per second, for example 8640 numbers times 60 repeats done in 20 ms gives 25.92
    // million per second.
    return double(numbers.size()) * repeats * 1000 / milliseconds(clock.nsecsElapsed());
}

Row reportNumberRow(std::string name, const std::vector<Number> &numbers, int repeats)
{
    std::vector<double> ours;
    std::vector<double> reference;
    // Within a round, ours runs just before the reference, so both meet the same spell of the
    // machine.
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(numbersPerSecond(numbers, repeats, [](const Number &number) {
            return serverlink::FormatReportNumber(number.value, number.precision).size();
        }));
        reference.push_back(numbersPerSecond(numbers, repeats, [](const Number &number) {
            char text[64];
            return std::size_t(std::to_chars(text, text + sizeof text, number.value,
                                             std::chars_format::fixed, kReferenceDecimals)
                                   .ptr -
                               text);
        }));
    }
    // Reference rate over our rate is our time over the reference's, so 20 M/s against 50 M/s
    // gives 2.5, which is checked against kNumberTimeAim.
    return {std::move(name), fixed(median(ours) / 1e6, 1) + " M numbers/s",
            "to_chars fixed " + std::to_string(kReferenceDecimals) + ": " +
                fixed(median(reference) / 1e6, 1) + " M/s",
            "time " + ratioVerdict(median(reference) / median(ours), kNumberTimeAim)};
}

std::string medianAndTail(const std::vector<double> &samples)
{
    return "median " + fixed(median(samples), 2) + " us, p99 " +
           fixed(percentile(samples, 0.99), 2) + " us";
}

Row oneReportRow(const std::vector<Position> &positions)
{
    const auto reportAt = [&](int sample) {
        // Sample numbers wrap around the positions, so 100 000 samples cycle through the 2880
        // positions.
        const Position &at = positions[std::size_t(sample) % positions.size()];
        return serverlink::BuildPositionReport(u"1", u'0', at.x, at.y, at.angle);
    };
    // The bare side's lines are encoded once, ahead of timing, so its samples measure only send().
    std::vector<std::string> lines(positions.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        serverlink::encodeLine(reportAt(int(i)), lines[i]);

    LoopbackServer server;
    // It is held in an optional so that it can be destroyed at a chosen point with reset.
    std::optional<serverlink::TcpClient> client(std::in_place);
    client->setHost("127.0.0.1");
    client->setPort(server.port());
    client->connect();
    LoopbackServer::Peer bare = connectToLoopback(server.port());
    // Each side's server reads until that side closes its socket.
    std::vector<std::jthread> readers;
    for (int side = 0; side < 2; ++side) {
        // Each thread owns one accepted connection, moved into its lambda.
        readers.emplace_back([peer = server.accept()]() mutable {
            while (!peer.read(1 << 16, std::chrono::seconds(10)).empty()) {
            }
        });
    }

    std::vector<double> reports;
    std::vector<double> sends;
    QElapsedTimer clock;
    // Each call is timed on its own and kept in microseconds.
    const auto timeInMicroseconds = [&clock](std::vector<double> &samples, const auto &call) {
        clock.start();
        call();
        samples.push_back(1000 * milliseconds(clock.nsecsElapsed()));
    };
    // Each block times 1000 report calls and then 1000 bare sends.
    for (int block = 0; block < kReportSamples; block += kReportBlock) {
        for (int sample = block; sample < block + kReportBlock; ++sample)
            timeInMicroseconds(reports, [&] { client->writeLine(reportAt(sample)); });
        for (int sample = block; sample < block + kReportBlock; ++sample) {
            const std::string &line = lines[std::size_t(sample) % lines.size()];
            timeInMicroseconds(sends, [&] { bare.send(line); });
        }
    }
    // The readers' jthreads join when destroyed, before bare and client would be, so both sockets
    // are closed first to let each reader see its side end.
    bare.close();
    client.reset();

    // Ratios over one bare send, at the median and at the 99th percentile.
    return {"report + writeLine to loopback, " + std::to_string(kReportSamples / 1000) + "k",
            medianAndTail(reports), "bare send(): " + medianAndTail(sends),
            fixed(median(reports) / median(sends), 2) + "x median, " +
                fixed(percentile(reports, 0.99) / percentile(sends, 0.99), 2) +
                "x p99 (floor: one send)"};
}

} // namespace

std::vector<Row> reportRows()
{
    std::vector<Number> strided;
    // A 64-bit counter lets the loop pass UINT32_MAX and stop, where a 32-bit one would wrap. NaN
    // and infinite patterns are skipped.
    for (std::uint64_t bits = 0; bits <= UINT32_MAX; bits += kBitPatternStride)
        if (const auto value = std::bit_cast<float>(std::uint32_t(bits)); std::isfinite(value))
            strided.push_back({value, 6});
    // X and Y with the report's 6 digits, the angle with its 5.
    const std::vector<Position> positions = typicalPositions();
    std::vector<Number> typical;
    // Three numbers per position, 8640 in all; the set is repeated 60 times per round, while the
    // strided set runs once.
    for (const Position &at : positions)
        typical.insert(typical.end(), {{at.x, 6}, {at.y, 6}, {at.angle, 5}});
    return {reportNumberRow("report numbers: finite floats, stride " +
                                std::to_string(kBitPatternStride),
                            strided, 1),
            reportNumberRow("report numbers: typical X, Y, angle", typical, kTypicalRepeats),
            oneReportRow(positions)};
}

} // namespace bench
