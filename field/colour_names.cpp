// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/colour_names.h"

#include "game/palette.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace field {

namespace {

// The array has one slot per player colour, and any slot left without an initializer holds an
// empty name, so adding a colour to kPlayerColours without naming it fails the static_assert below
// at compile time.
constexpr std::array<std::string_view, game::kPlayerColours.size()> kColourNames{
    "blue", "orange", "green", "red", "purple", "brown", "pink", "olive", "cyan",
};
static_assert(std::ranges::none_of(kColourNames,
                                   [](std::string_view name) { return name.empty(); }),
              "every player colour has its name");

} // namespace

QString colourName(int colour)
{
    // at() throws std::out_of_range for a colour past the last name; a negative colour converts to
    // a huge size_t and is rejected the same way.
    const std::string_view name = kColourNames.at(std::size_t(colour));
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace field
