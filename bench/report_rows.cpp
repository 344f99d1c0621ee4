// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "report_rows.h"

#include "core/motion.h"
#include "link/line_encoding.h"
#include "link/report.h"
#include "link/tcp_client.h"
#include "loopback_server.h"
#include "stats.h"

#include <arpa/inet.h>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Alternating rounds, so that a slow spell of the machine hits both sides alike.
constexpr int kRounds = 7;
// A prime stride visits every exponent and a spread of significands: about a million floats.
constexpr std::uint64_t kBitPatternStride = 4099;
// Repeats of the small typical set per round, so that a round lasts tens of milliseconds.
constexpr int kTypicalRepeats = 60;
constexpr int kReportSamples = 100'000;
constexpr int kReportBlock = 1'000;

struct Number {
    float value;
    int precision;
};

struct Position {
    float x;
    float y;
    float angle;
};

std::vector<Number> everyFiniteFloatAtAStride()
{
    std::vector<Number> numbers;
    for (std::uint64_t bits = 0; bits <= UINT32_MAX; bits += kBitPatternStride) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (std::isfinite(value))
            numbers.push_back({value, 6});
    }
    return numbers;
}

// Tank positions as the drive step makes them, from the start position in every 5 degrees.
std::vector<Position> typicalPositions()
{
    std::vector<Position> positions;
    for (int heading = 0; heading < 360; heading += 5) {
        core::FieldPoint at{48, 256};
        for (int step = 0; step < 40; ++step) {
            at = core::motionStep(at, heading, 10);
            positions.push_back({at.x, at.y, static_cast<float>(heading)});
        }
    }
    return positions;
}

// X and Y with the report's 6 digits, the angle with its 5.
std::vector<Number> typicalNumbers()
{
    std::vector<Number> numbers;
    for (const Position &at : typicalPositions())
        numbers.insert(numbers.end(), {{at.x, 6}, {at.y, 6}, {at.angle, 5}});
    return numbers;
}

// The result lengths are summed and kept, so that no call can be left out.
volatile std::size_t keptLength;

template <typename Format>
double numbersPerSecond(const std::vector<Number> &numbers, int repeats, Format format)
{
    std::size_t length = 0;
    const auto start = Clock::now();
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (const Number &number : numbers)
            length += format(number);
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    keptLength = length;
    return static_cast<double>(numbers.size()) * repeats / elapsed.count();
}

Row reportNumberRow(std::string name, const std::vector<Number> &numbers, int repeats)
{
    const auto ours = [](const Number &number) {
        return serverlink::FormatReportNumber(number.value, number.precision).size();
    };
    const auto reference = [](const Number &number) {
        char text[64];
        const auto result =
            std::to_chars(text, text + sizeof text, number.value, std::chars_format::fixed, 1);
        return static_cast<std::size_t>(result.ptr - text);
    };
    std::vector<double> oursRates;
    std::vector<double> referenceRates;
    for (int round = 0; round < kRounds; ++round) {
        oursRates.push_back(numbersPerSecond(numbers, repeats, ours));
        referenceRates.push_back(numbersPerSecond(numbers, repeats, reference));
    }
    const double oursRate = median(oursRates);
    const double referenceRate = median(referenceRates);
    return {std::move(name), fixed(oursRate / 1e6, 1) + " M numbers/s",
            "to_chars fixed 1: " + fixed(referenceRate / 1e6, 1) + " M/s",
            "time " + ratioVerdict(referenceRate / oursRate, 2.0)};
}

// A connected loopback TCP socket of the kind TcpClient opens.
int connectedSocket(std::uint16_t port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket < 0 || connect(socket, reinterpret_cast<sockaddr *>(&server), sizeof server) < 0)
        throw std::runtime_error("cannot connect to the loopback server");
    return socket;
}

// Reads what the peer sends until it ends the stream.
std::thread reader(LoopbackServer::Peer &peer)
{
    return std::thread([&peer] {
        while (!peer.read(1 << 16, 10s).empty()) {
        }
    });
}

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

std::string medianAndTail(const std::vector<double> &samples)
{
    return "median " + fixed(median(samples), 2) + " us, p99 " +
           fixed(percentile(samples, 0.99), 2) + " us";
}

} // namespace

std::vector<Row> reportNumberRows()
{
    return {reportNumberRow("1a report numbers: finite floats, stride 4099",
                            everyFiniteFloatAtAStride(), 1),
            reportNumberRow("1b report numbers: typical X, Y, angle", typicalNumbers(),
                            kTypicalRepeats)};
}

Row oneReportRow()
{
    const std::u16string player = u"1";
    const std::vector<Position> positions = typicalPositions();
    std::vector<std::string> lines;
    for (const Position &at : positions) {
        lines.emplace_back();
        serverlink::encodeLine(serverlink::BuildPositionReport(player, u'0', at.x, at.y, at.angle),
                               lines.back());
    }

    LoopbackServer server;
    std::optional<serverlink::TcpClient> client(std::in_place);
    client->setHost("127.0.0.1");
    client->setPort(server.port());
    client->connect();
    LoopbackServer::Peer clientPeer = server.accept();
    const int bare = connectedSocket(server.port());
    LoopbackServer::Peer barePeer = server.accept();
    std::thread clientReader = reader(clientPeer);
    std::thread bareReader = reader(barePeer);

    std::vector<double> reports;
    std::vector<double> sends;
    for (int sample = 0; sample < kReportSamples;) {
        for (int i = 0; i < kReportBlock; ++i) {
            const Position &at = positions[(sample + i) % positions.size()];
            const auto start = Clock::now();
            client->writeLine(serverlink::BuildPositionReport(player, u'0', at.x, at.y, at.angle));
            reports.push_back(microseconds(Clock::now() - start));
        }
        for (int i = 0; i < kReportBlock; ++i) {
            const std::string &line = lines[(sample + i) % lines.size()];
            const auto start = Clock::now();
            if (send(bare, line.data(), line.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(line.size()))
                throw std::runtime_error("a bare send failed");
            sends.push_back(microseconds(Clock::now() - start));
        }
        sample += kReportBlock;
    }
    close(bare);
    // Destroying the client closes its socket, which ends its reader.
    client.reset();
    clientReader.join();
    bareReader.join();

    return {"2  report + writeLine to loopback, 100k", medianAndTail(reports),
            "bare send(): " + medianAndTail(sends),
            fixed(median(reports) / median(sends), 2) + "x median, " +
                fixed(percentile(reports, 0.99) / percentile(sends, 0.99), 2) +
                "x p99 (floor: one send)"};
}

} // namespace bench
