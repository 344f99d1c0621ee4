// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/event_printer.h"

#include "server/event_text.h"
#include "server/print_event.h"

namespace server {

// The id and fd are unused here. Each handler sends its text from event_text through printEvent().
void EventPrinter::clientConnected(ClientId, std::string_view peer, int)
{
    printEvent(connectedText(peer));
}

void EventPrinter::lineReceived(ClientId, std::string_view peer, const AssembledLine &line)
{
    printEvent(lineText(peer, line));
}

void EventPrinter::clientDisconnected(ClientId, std::string_view peer, std::string_view unended,
                                      int error)
{
    // Nothing is printed for an empty remainder.
    if (!unended.empty())
        printEvent(partialText(peer, unended));
    printEvent(disconnectedText(peer, error));
}

void EventPrinter::acceptFailed(int error)
{
    printEvent(acceptFailedText(error));
}

} // namespace server
