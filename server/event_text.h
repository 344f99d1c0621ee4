// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/line_assembler.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// The servers' terminal lines, as their help lists them, without the time stamp that printEvent()
// puts before each. PEER is a client's address:port.

// The first line of a server's log after the date: the program and its version.
std::string startedText(std::string_view program);
std::string listeningText(std::string_view endpoint);
std::string connectedText(std::string_view peer);
// A whole line or the kept start of a cut one, quoted.
std::string lineText(std::string_view peer, const AssembledLine &line);
// The bytes after a client's last line end when it went away, quoted.
std::string partialText(std::string_view peer, std::string_view unended);
// With the reason when error is an errno, not 0.
std::string disconnectedText(std::string_view peer, int error);
std::string acceptFailedText(int error);
// A connection closed at once, over a limit.
std::string refusedText(std::string_view peer, std::string_view reason);
// Lines of one connection that were over its budget.
std::string droppedLinesText(std::string_view peer, std::uint64_t count);
// Events that the log could not hold while its output was not read.
std::string droppedEventsText(std::uint64_t count);
std::string stoppedText(int signal);

} // namespace server
