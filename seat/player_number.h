// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace seat {

// The longest player number that a seat takes, in characters.
inline constexpr std::size_t kLongestPlayerNumber = 16;

// The player number that a page asks for, as the client's number box takes a text: its line
// breaks dropped, everything else as it is. Returns the number, or why it is refused, in words for
// the player: empty or blank, or longer than kLongestPlayerNumber characters.
std::variant<std::u16string, std::string> seatPlayerNumber(std::u16string_view asked);

} // namespace seat
