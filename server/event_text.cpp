// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/event_text.h"

#include "server/escape.h"

#include <csignal>
#include <cstring>

namespace server {

namespace {

std::string about(std::string_view peer, std::string_view what)
{
    std::string text(peer);
    text += ' ';
    text += what;
    return text;
}

// Any signal besides these three reads "stopped by a signal".
std::string_view signalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace

std::string startedText(std::string_view program)
{
    // Adjacent string literals join at compile time, so TANK_VERSION must expand to a string
    // literal.
    return std::string(program) + " " TANK_VERSION " started";
}

std::string listeningText(std::string_view endpoint)
{
    return "listening on " + std::string(endpoint);
}

std::string connectedText(std::string_view peer)
{
    return about(peer, "connected");
}

std::string lineText(std::string_view peer, const AssembledLine &line)
{
    // A cut line is labelled "cut" instead of "line", and its kept bytes are escaped by quoted().
    return about(peer, (line.cut ? "cut " : "line ") + quoted(line.text));
}

std::string partialText(std::string_view peer, std::string_view unended)
{
    return about(peer, "partial " + quoted(unended));
}

std::string disconnectedText(std::string_view peer, int error)
{
    // An error of 0 is an orderly close; any other value is treated as an errno and described by
    // strerror().
    return error == 0 ? about(peer, "disconnected")
                      : about(peer, std::string("disconnected: ") + std::strerror(error));
}

std::string acceptFailedText(int error)
{
    return std::string("accept failed: ") + std::strerror(error);
}

std::string refusedText(std::string_view peer, std::string_view reason)
{
    return about(peer, "refused: " + std::string(reason));
}

std::string droppedLinesText(std::string_view peer, std::uint64_t count)
{
    // The noun follows the count: 1 gives "dropped 1 line, over its budget", 3 gives "dropped 3
    // lines, over its budget".
    return about(peer, "dropped " + std::to_string(count) + (count == 1 ? " line" : " lines") +
                           ", over its budget");
}

std::string droppedEventsText(std::uint64_t count)
{
    // The same singular and plural choice as for dropped lines, e.g. "log dropped 2 events: its
    // output was not read".
    return "log dropped " + std::to_string(count) + (count == 1 ? " event" : " events") +
           ": its output was not read";
}

std::string stoppedText(int signal)
{
    return "stopped by " + std::string(signalName(signal));
}

} // namespace server
