// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace swarm {

// The UTF-16 text of a UTF-8 one, as the client's boxes hold what is typed into them; nullopt
// for bytes that are not UTF-8.
std::optional<std::u16string> utf16FromUtf8(std::string_view text);

} // namespace swarm
