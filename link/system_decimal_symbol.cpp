// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/system_decimal_symbol.h"

#include <algorithm>
#include <cstddef>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <string_view>
#include <type_traits>

namespace serverlink {

namespace {

struct FreeLocale {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using OwnedLocale = std::unique_ptr<std::remove_pointer_t<locale_t>, FreeLocale>;

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

// The text in the character set `codeset` as UTF-16; empty when it does not convert.
std::u16string toUtf16(std::string_view text, const char *codeset)
{
    const iconv_t converter = iconv_open("UTF-16LE", codeset);
    if (converter == kNoConverter)
        return {};
    std::string input(text);
    // Room for several UTF-16 units per byte, and for a stateful set's closing shift.
    std::string output(8 * input.size() + 8, '\0');
    char *in = input.data();
    std::size_t inLeft = input.size();
    char *out = output.data();
    std::size_t outLeft = output.size();
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != kFailed &&
                           iconv(converter, nullptr, nullptr, &out, &outLeft) != kFailed;
    iconv_close(converter);
    if (!converted)
        return {};

    std::u16string units;
    for (const char *unit = output.data(); unit + 1 < out; unit += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(unit[0]) |
                                              static_cast<unsigned char>(unit[1]) << 8));
    }
    return units;
}

} // namespace

std::u16string systemDecimalSymbol()
{
    const OwnedLocale numeric(newlocale(LC_NUMERIC_MASK, "", nullptr));
    if (!numeric)
        return {};
    // The symbol is in the character set that its locale was compiled for. CODESET would name
    // LC_CTYPE's, which this locale takes from "C"; the numeric category keeps its own.
    const std::string_view symbol = nl_langinfo_l(RADIXCHAR, numeric.get());
    const std::string_view codeset = nl_langinfo_l(_NL_NUMERIC_CODESET, numeric.get());
    // ASCII in UTF-8 or ASCII, as nearly every system has it, needs no converter, whose loading
    // would cost the start-up a good part of a millisecond.
    const bool ascii =
        std::all_of(symbol.begin(), symbol.end(), [](unsigned char byte) { return byte < 0x80; });
    if (ascii && (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968"))
        return std::u16string(symbol.begin(), symbol.end());
    return toUtf16(symbol, codeset.data());
}

} // namespace serverlink
