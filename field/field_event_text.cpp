// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_event_text.h"

#include "server/escape.h"
#include "server/event_text.h"

#include <array>
#include <charconv>

namespace field {

namespace {

// With a point whatever the locale.
std::string oneDecimal(double value)
{
    std::array<char, 64> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed, 1);
    return error == std::errc() ? std::string(digits.data(), end) : std::string("?");
}

} // namespace

std::string notReportText(std::string_view peer, const server::AssembledLine &line)
{
    return server::lineText(peer, line) + " (not a report)";
}

std::string hitText(const game::HitEvent &hit)
{
    return hit.shooterPeer + ' ' + server::quoted(hit.shooterNumber) + " hit " + hit.targetPeer +
           ' ' + server::quoted(hit.targetNumber) + " at " + oneDecimal(hit.where.x) + ' ' +
           oneDecimal(hit.where.y);
}

std::string newRoundText()
{
    return "new round";
}

std::string windowClosedText()
{
    return "stopped by closing the window";
}

std::string watchingText(const std::vector<std::string> &pageAddresses)
{
    std::string text = "watching at";
    for (const std::string &address : pageAddresses)
        text += ' ' + address;
    return text;
}

std::string pageNotServedText(std::string_view reason)
{
    return "page not served: " + std::string(reason);
}

} // namespace field
