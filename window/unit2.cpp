// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/unit2.h"

namespace Unit2 {

TForm2 *Form2 = nullptr;
double u = 0.0;
std::int32_t s = 0;
std::int32_t v = 0;

} // namespace Unit2
