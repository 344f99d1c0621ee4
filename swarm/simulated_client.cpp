// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/simulated_client.h"

#include "core/field_bounds.h"
#include "link/line_encoding.h"
#include "link/report.h"

#include <cstdint>
#include <utility>

namespace swarm {

namespace {

// As the client's window has them: its start position, its steps, its field at the default size.
constexpr core::FieldPoint kTankStart{48, 256};
constexpr std::int32_t kTankStep = 10;
constexpr std::int32_t kShellStep = 30;
constexpr int kFieldWidth = 380;
constexpr int kFieldHeight = 480;

} // namespace

SimulatedClient::SimulatedClient(std::u16string playerNumber)
    : playerNumber_(std::move(playerNumber))
    , tank_(kTankStart)
{
}

void SimulatedClient::turnTo(double heading)
{
    heading_ = heading;
    tankAngle_ = static_cast<float>(heading);
}

Report SimulatedClient::drive()
{
    tank_ = core::motionStep(tank_, heading_, kTankStep);
    return {u'0', tank_, tankAngle_};
}

void SimulatedClient::fire()
{
    shell_ = tank_;
    shellAngle_ = tankAngle_;
    shellFlying_ = true;
}

Report SimulatedClient::flightTick()
{
    shell_ = core::motionStep(shell_, shellAngle_, kShellStep);
    if (core::hasPassedAnEdge(shell_, kFieldWidth, kFieldHeight))
        shellFlying_ = false;
    return {u'1', shell_, shellAngle_};
}

void SimulatedClient::encode(const Report &report, std::string &bytes) const
{
    serverlink::encodeLine(serverlink::BuildPositionReport(playerNumber_, report.kind, report.at.x,
                                                           report.at.y, report.angle),
                           bytes);
}

} // namespace swarm
