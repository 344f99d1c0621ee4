// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/hit_event.h"
#include "game/round_result.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace field {

// tank-field's own terminal lines, beside the ones that it shares with tank-server, as its help
// lists them; the log stamps each with the time.

// The log's first line after the date: the program, its version, and how its rounds end.
std::string fieldStartedText(std::optional<std::chrono::seconds> roundLength);
// End the line of a line that changed nothing on the field: not a report, or a report that no real
// client can send.
std::string_view notReportNote();
std::string_view implausibleNote();
// SHOOTER "N" hit TARGET "M" at X Y: the peers, their player numbers, and the centre of the shell
// where it met the tank, in field pixels.
std::string hitText(const game::HitEvent &hit);
// round over: "N" POINTS, ...: every player who played in the round, most points first; "round
// over: nobody played" when none did. At the time the round ended, before the new round's line.
std::string roundOverText(const game::RoundResult &result);
// By "New round".
std::string newRoundText();
// At the end of a timed round.
std::string roundTimeUpText();
std::string windowClosedText();
// Where the live page is served, each address after the other.
std::string watchingText(const std::vector<std::string> &pageAddresses);
// Why the page is not served, when the game is served without it.
std::string pageNotServedText(std::string_view reason);

} // namespace field
