// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>

namespace support {

// The report number form of `value`, worked out a second way, for checking the real one: round
// the float's exact decimal digits by hand, as a person would on paper. Slow but plainly right.
std::u16string referenceReportNumber(float value, int precision, char16_t separator);

} // namespace support
