// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_event_text.h"

#include "server/escape.h"
#include "server/event_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace field {

namespace {

// With a point whatever the locale.
std::string oneDecimal(double value)
{
    // A very large double, say 1e300, needs more than 64 characters in fixed form; to_chars then
    // reports value_too_large and the text becomes "?" instead of a cut-off number. For 12.34 the
    // result is "12.3".
    std::array<char, 64> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed, 1);
    return error == std::errc() ? std::string(digits.data(), end) : std::string("?");
}

} // namespace

// With a round length of 90 s the line ends ", rounds of 90 s"; without one it ends ", untimed
// rounds".
std::string fieldStartedText(std::optional<std::chrono::seconds> roundLength)
{
    return server::startedText("tank-field") +
           (roundLength ? ", rounds of " + std::to_string(roundLength->count()) + " s"
                        : std::string(", untimed rounds"));
}

std::string_view notReportNote()
{
    return " (not a report)";
}

std::string_view implausibleNote()
{
    return " (implausible)";
}

std::string hitText(const game::HitEvent &hit)
{
    return hit.shooterPeer + ' ' + server::quoted(hit.shooterNumber) + " hit " + hit.targetPeer +
           ' ' + server::quoted(hit.targetNumber) + " at " + oneDecimal(hit.where.x) + ' ' +
           oneDecimal(hit.where.y);
}

std::string roundOverText(const game::RoundResult &result)
{
    if (result.players.empty())
        return "round over: nobody played";
    std::vector<const game::RoundPlayer *> byPoints;
    for (const game::RoundPlayer &player : result.players)
        byPoints.push_back(&player);
    // Sorting pointers leaves result.players untouched, and the stable sort keeps players with
    // equal points in their original order: points 3, 5, 3 for A, B, C give B, A, C.
    std::stable_sort(byPoints.begin(), byPoints.end(),
                     [](const auto *a, const auto *b) { return a->points > b->points; });
    std::string text = "round over:";
    // The first entry follows the colon after one space and each later one after a comma; pointers
    // are compared, so a player with the same points as the first is still set off by a comma.
    for (const game::RoundPlayer *player : byPoints)
        text += (player == byPoints.front() ? " " : ", ") + server::quoted(player->playerNumber) +
                ' ' + std::to_string(player->points);
    return text;
}

std::string newRoundText()
{
    return "new round";
}

std::string roundTimeUpText()
{
    return "new round (time is up)";
}

std::string windowClosedText()
{
    return "stopped by closing the window";
}

std::string watchingText(const std::vector<std::string> &pageAddresses)
{
    std::string text = "watching at";
    // Each address is set off by one space; with no addresses the line is just "watching at".
    for (const std::string &address : pageAddresses)
        text += ' ' + address;
    return text;
}

std::string pageNotServedText(std::string_view reason)
{
    return "page not served: " + std::string(reason);
}

} // namespace field
