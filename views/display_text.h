// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>

namespace views {

// Bytes from the network as text to show: printable ASCII as it is, every other byte (a control
// character, or anything the client's encoding cannot have sent) as U+FFFD. Shown as plain text
// only, never as rich text.
QString displayText(std::string_view bytes);

// A player on the scoreboard: their number as text, a dash before their first report, and its
// quotes for an empty number.
QString playerText(const std::optional<std::string> &number);

// Items named one after the other: "3", "3 and 1", "3, 1 and 7".
QString listedText(const QStringList &items);

} // namespace views
