// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/event_printer.h"

#include "game_log/event_text.h"

namespace game_log {

// Only a pointer to the log is kept, so the log must outlive the printer.
EventPrinter::EventPrinter(EventLog &log)
    : log_(&log)
{
}

void EventPrinter::clientConnected(server::ClientId id, std::string_view peer, int)
{
    // Each event reads the clock once. The print helpers take that time as `at`, so every line of
    // one event carries the same time.
    printConnected(log_->now(), id, peer);
}

void EventPrinter::lineReceived(server::ClientId id, std::string_view peer,
                                const server::AssembledLine &line)
{
    printLine(log_->now(), id, peer, line);
}

void EventPrinter::clientDisconnected(server::ClientId id, std::string_view peer,
                                      std::string_view unended, int error)
{
    printDisconnected(log_->now(), id, peer, unended, error);
}

void EventPrinter::linesDropped(server::ClientId id, std::string_view peer, std::uint64_t count)
{
    // The suffix is looked up while the connection is still named, because after closed() it would
    // come back empty.
    log_->print(log_->now(), droppedLinesText(peer, count) + names_.suffix(id));
}

void EventPrinter::acceptFailed(int error)
{
    log_->print(log_->now(), acceptFailedText(error));
}

void EventPrinter::connectionRefused(std::string_view peer, std::string_view reason)
{
    log_->print(log_->now(), refusedText(peer, reason));
}

void EventPrinter::refusalsCounted(std::string_view address, std::string_view reason,
                                   std::uint64_t count)
{
    log_->print(log_->now(), refusedMoreText(address, reason, count));
}

void EventPrinter::printConnected(LogTime at, server::ClientId id, std::string_view peer)
{
    // The connection is registered before its line is printed, so a second connection from the
    // same peer already shows its " #N" on its connected line.
    names_.opened(id, peer);
    log_->print(at, connectedText(peer) + names_.suffix(id));
}

void EventPrinter::printLine(LogTime at, server::ClientId id, std::string_view peer,
                             const server::AssembledLine &line, std::string_view note)
{
    std::string text = lineText(peer, line);
    // The note goes before the suffix, giving, for example, the line's text, then "
    // (implausible)", then " #2".
    text += note;
    text += names_.suffix(id);
    log_->print(at, text);
}

void EventPrinter::printDisconnected(LogTime at, server::ClientId id, std::string_view peer,
                                     std::string_view unended, int error)
{
    // The suffix is taken once, before closed() frees the number, so both lines of the event end
    // the same way.
    const std::string suffix = names_.suffix(id);
    // A partial line is printed only when bytes were left after the last line end, and always
    // before the disconnect line.
    if (!unended.empty())
        log_->print(at, partialText(peer, unended) + suffix);
    log_->print(at, disconnectedText(peer, error) + suffix);
    // The number is freed last, so it can go to the next connection from this address:port.
    names_.closed(id);
}

} // namespace game_log
