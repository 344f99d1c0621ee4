// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>

namespace serverlink {

// The decimal symbol of the user's numeric settings as the C library reads them from the
// environment (LC_ALL, else LC_NUMERIC, else LANG), in UTF-16. Empty when that locale is not
// installed or its symbol does not convert.
std::u16string systemDecimalSymbol();

} // namespace serverlink
