// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/colour_names.h"

#include "game/palette.h"

#include <iterator>
#include <string_view>

namespace views {

namespace {

// Index i names player colour i, so this order must match game::kPlayerColours.
constexpr std::string_view kColourNames[] = {
    "blue", "orange", "green", "red",    "purple", "brown",
    "pink", "olive",  "cyan",  "bronze", "pine",   "ultramarine",
};
// A colour added or removed on either side stops the build until both lists match.
static_assert(std::size(kColourNames) == game::kPlayerColours.size(),
              "every player colour has its name");

} // namespace

QString colourName(int colour)
{
    // There is no range check: `colour` must be from 0 up to one less than the list's size.
    const std::string_view name = kColourNames[colour];
    // string_view need not end in a null character, so the size is passed explicitly; every name
    // is ASCII, so Latin-1 keeps it exact.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace views
