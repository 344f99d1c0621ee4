// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "seat/player_number.h"

#include <algorithm>

namespace seat {

namespace {

bool isBlank(char16_t unit)
{
    // The blanks are space, tab, no-break space and ideographic space; a number made only of these
    // is refused as empty.
    return unit == u' ' || unit == u'\t' || unit == u'\u00a0' || unit == u'\u3000';
}

bool isTrailingSurrogate(char16_t unit)
{
    // The second unit of a UTF-16 surrogate pair, skipped when counting so that a pair counts as
    // one character.
    return unit >= 0xdc00 && unit <= 0xdfff;
}

} // namespace

std::variant<std::u16string, std::string> seatPlayerNumber(std::u16string_view asked)
{
    std::u16string number;
    // Drops CR and LF wherever they stand, not only at the end; leading and trailing blanks are
    // kept.
    std::ranges::copy_if(asked, std::back_inserter(number),
                         [](char16_t unit) { return unit != u'\r' && unit != u'\n'; });
    // all_of is true on an empty range, so both "" and "\r\n" are refused here.
    if (std::ranges::all_of(number, isBlank))
        return std::string("Type a player number first.");
    // Counts code points, e.g. "A" followed by an emoji is three units but two characters.
    const auto characters =
        std::ranges::count_if(number, [](char16_t unit) { return !isTrailingSurrogate(unit); });
    if (std::size_t(characters) > kLongestPlayerNumber)
        return "A player number has at most " + std::to_string(kLongestPlayerNumber) +
               " characters.";
    return number;
}

} // namespace seat
