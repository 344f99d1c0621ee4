// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string_view>

namespace serverlink {

struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
};

// Filled once at start-up from the user's regional settings, before any report is built.
extern TFormatSettings FormatSettings;

// The separator for a locale's decimal symbol: the symbol itself when it is exactly one UTF-16
// character, else '.'.
char16_t decimalSeparatorFor(std::u16string_view localeDecimalSymbol);

} // namespace serverlink
