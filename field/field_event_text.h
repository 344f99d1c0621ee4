// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/hit_event.h"
#include "game/round_result.h"
#include "server/line_assembler.h"

#include <string>
#include <string_view>

namespace field {

// tank-field's own terminal lines, beside the ones that it shares with tank-server, as its help
// lists them; printEvent() stamps each with the time.

// The line as tank-server prints it, noted as one that changed nothing on the field: not a report,
// or a report that no real client could have sent.
std::string notReportText(std::string_view peer, const server::AssembledLine &line);
std::string implausibleText(std::string_view peer, const server::AssembledLine &line);
// SHOOTER "N" hit TARGET "M" at X Y: the peers, their player numbers, and the centre of the shell
// where it met the tank, in field pixels.
std::string hitText(const game::HitEvent &hit);
// round over: "N" POINTS, ...: every player who played in the round, most points first.
std::string roundOverText(const game::RoundResult &result);
std::string newRoundText();
std::string windowClosedText();

} // namespace field
