// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm_clients.h"

#include "link/report_line/line_encoding.h"
#include "link/report_line/report_reader.h"
#include "swarm/swarm_player.h"

#include <cmath>

namespace support {

namespace {

// One digit after the separator puts the text within 0.05 of the float, e.g. 12.34 written as
// "12.3"; the small relative term absorbs double rounding on large values.
bool isNear(double read, double stored)
{
    // One digit after the separator: the text is within half a unit of the float.
    return std::fabs(read - stored) <= 0.05 + 1e-9 * std::fabs(stored);
}

} // namespace

QString differenceFromSwarmClient(const std::vector<std::string> &lines, std::uint32_t client,
                                  const std::u16string &playerNumber, char16_t decimalSeparator,
                                  std::uint64_t seed)
{
    // A fresh player with the same seed and client index replays from its first tick, so the lines
    // must start at that client's first report.
    swarm::SwarmPlayer player(playerNumber, decimalSeparator, seed, client);
    const std::string playerBytes = serverlink::encodeText(playerNumber);
    for (const std::string &line : lines) {
        const std::optional<serverlink::ReadReport> read =
            serverlink::readReport(line, playerBytes);
        if (!read)
            return QString("not a report: %1").arg(line.c_str());
        const serverlink::PositionReport &report = read->report;
        const bool tank = report.kind == serverlink::ReportKind::Tank;
        // The kind read from each line chooses which tick to replay, so the replay follows the
        // order of drive and flight reports as sent.
        const std::string again = tank ? player.driveTick() : player.flightTick();
        // Byte for byte, and the first line that differs ends the check.
        if (again != line)
            return QString("sent %1, the client %2").arg(line.c_str(), again.c_str());
        const swarm::SimulatedClient &client = player.client();
        const core::FieldPoint at = tank ? client.tank() : client.shell();
        const float angle = tank ? client.tankAngle() : client.shellAngle();
        // The reader must also give back the client's own float position and angle within one
        // displayed digit, not just bytes that match.
        if (report.player != playerBytes || !isNear(report.x, at.x) || !isNear(report.y, at.y) ||
            !isNear(report.angle, angle))
            return QString("read back otherwise: %1").arg(line.c_str());
    }
    // Empty means every line matched, which includes an empty list of lines.
    return {};
}

std::optional<std::uint32_t> swarmClientOf(const std::vector<std::string> &lines,
                                           std::uint32_t clients, std::uint64_t seed)
{
    // Each candidate costs a full replay; the first client whose replay matches wins, so with no
    // lines client 0 is returned whenever `clients` is above 0.
    for (std::uint32_t client = 0; client < clients; ++client) {
        const std::string number = std::to_string(client + 1);
        if (differenceFromSwarmClient(lines, client, std::u16string(number.begin(), number.end()),
                                      u'.', seed)
                .isEmpty())
            return client;
    }
    return std::nullopt;
}

} // namespace support
