// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/report_line/format_settings.h"

namespace serverlink {

TFormatSettings FormatSettings;

char16_t decimalSeparatorFor(std::u16string_view localeDecimalSymbol)
{
    return localeDecimalSymbol.size() == 1 ? localeDecimalSymbol.front() : u'.';
}

} // namespace serverlink
