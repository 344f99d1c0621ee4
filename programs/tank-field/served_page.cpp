// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "programs/tank-field/served_page.h"

#include "game_log/event_text.h"
#include "game_log/print_event.h"
#include "views/game_refresh.h"
#include "web/live_server.h"

#include <system_error>

namespace tank_field {

ServedPage::ServedPage(const PageOptions &options, const std::string &address)
    : address_(address)
    , mostViewers_(options.mostViewers)
{
    // With serving off, port_ and problem_ both stay empty, so serve() builds no server and
    // printWhere() prints nothing.
    if (!options.serve)
        return;
    try {
        // The port is opened here, before any QApplication, so that a failure reaches the caller
        // as an exception rather than inside the window.
        port_ = web::openPagePort(address, options.port);
    } catch (const std::system_error &error) {
        if (options.portNamed)
            throw;
        problem_ = error.what();
    }
}

ServedPage::~ServedPage() = default;

views::JoinInfo ServedPage::serve(views::GameRefresh &refresh,
                                  std::optional<std::uint16_t> gamePort)
{
    if (port_) {
        // The listener moves into the LiveServer. The reset leaves port_ empty so the moved-from
        // value is not kept around.
        server_ = std::make_unique<web::LiveServer>(std::move(*port_), mostViewers_);
        port_.reset();
    }
    views::JoinInfo join =
        views::joinInfo(address_, gamePort, server_ ? std::optional(server_->port()) : std::nullopt,
                        views::machineAddresses());
    // This is empty unless opening the default port failed, so the window learns why there is no
    // page.
    join.pageProblem = problem_;
    if (server_) {
        server_->setJoin(join);
        // Each refresh of the game pushes it to the page's viewers. The connection is tied to
        // server_, so it ends with that object.
        QObject::connect(&refresh, &views::GameRefresh::refreshed, server_.get(),
                         &web::LiveServer::showGame);
    }
    // This is kept for printWhere(), which may run after the returned value is gone.
    pageAddresses_ = join.pageAddresses;
    return join;
}

void ServedPage::letPlay(seat::Seats &seats, views::GameRefresh &refresh)
{
    // Without a served page there are no viewers to seat, so this call is a no-op.
    if (!server_)
        return;
    server_->seats().setSeats(&seats);
    // A play made from the page asks the refresh to redraw the game that now includes it.
    QObject::connect(&server_->seats(), &web::PageSeats::played, &refresh,
                     &views::GameRefresh::request);
}

void ServedPage::printWhere() const
{
    if (server_)
        game_log::printEvent(game_log::watchingText(pageAddresses_));
    else if (!problem_.empty())
        game_log::printEvent(game_log::pageNotServedText(problem_));
}

} // namespace tank_field
