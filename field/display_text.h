// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QString>
#include <string_view>

namespace field {

// Bytes from the network as text to show: printable ASCII as it is, every other byte (a control
// character, or anything the client's encoding cannot have sent) as U+FFFD. Shown as plain text
// only, never as rich text.
QString displayText(std::string_view bytes);

} // namespace field
