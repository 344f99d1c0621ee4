// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/hit_event.h"
#include "server/line_assembler.h"

#include <string>
#include <string_view>
#include <vector>

namespace field {

// tank-field's own terminal lines, beside the ones that it shares with tank-server, as its help
// lists them; printEvent() stamps each with the time.

// The line as tank-server prints it, noted as one that changed nothing on the field.
std::string notReportText(std::string_view peer, const server::AssembledLine &line);
// SHOOTER "N" hit TARGET "M" at X Y: the peers, their player numbers, and the centre of the shell
// where it met the tank, in field pixels.
std::string hitText(const game::HitEvent &hit);
std::string newRoundText();
std::string windowClosedText();
// Where the live page is served, each address after the other.
std::string watchingText(const std::vector<std::string> &pageAddresses);
// Why the page is not served, when the game is served without it.
std::string pageNotServedText(std::string_view reason);

} // namespace field
