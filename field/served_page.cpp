// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/served_page.h"

#include "field/field_event_text.h"
#include "field/game_refresh.h"
#include "server/print_event.h"
#include "web/live_server.h"

#include <system_error>

namespace field {

ServedPage::ServedPage(const PageOptions &options, const std::string &address)
    : address_(address)
    , mostViewers_(options.mostViewers)
{
    // Without serving, neither a port nor a problem is kept, so printWhere prints nothing.
    if (!options.serve)
        return;
    try {
        port_ = web::openPagePort(address, options.port);
    } catch (const std::system_error &error) {
        // A port the user named must open or the error goes up; otherwise the game goes on without
        // a page and the reason is printed later.
        if (options.portNamed)
            throw;
        problem_ = pageNotServedText(error.what());
    }
}

ServedPage::~ServedPage() = default;

JoinInfo ServedPage::serve(GameRefresh &refresh, std::optional<std::uint16_t> gamePort)
{
    // The port opened at construction is handed to the live server, and the emptied optional is
    // cleared.
    if (port_) {
        server_ = std::make_unique<web::LiveServer>(std::move(*port_), mostViewers_);
        port_.reset();
    }
    // The page's port goes into the join details only when a server exists.
    const JoinInfo join =
        joinInfo(address_, gamePort, server_ ? std::optional(server_->port()) : std::nullopt,
                 machineAddresses());
    if (server_) {
        server_->setJoin(join);
        QObject::connect(&refresh, &GameRefresh::refreshed, server_.get(),
                         &web::LiveServer::showGame);
    }
    // Kept for printWhere, which prints them once the server is running.
    pageAddresses_ = join.pageAddresses;
    return join;
}

void ServedPage::printWhere() const
{
    if (server_)
        server::printEvent(watchingText(pageAddresses_));
    else if (!problem_.empty())
        server::printEvent(problem_);
}

} // namespace field
