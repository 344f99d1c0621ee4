// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "programs/tank-field/options.h"
#include "server/sockets.h"
#include "views/join_info.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace seat {
class Seats;
}

namespace views {
class GameRefresh;
}

namespace web {
class LiveServer;
}

namespace tank_field {

// tank-field's live page, live or replayed: its port, opened as the options say before any Qt
// application exists, so that a port that cannot be had is told without a display; then, once the
// application runs, the page fed by the game's refresh.
class ServedPage {
public:
    // On `address`, the game's. Without the page's default port the game goes on alone, and why
    // is kept for the log and the window; a port named on the command line that cannot be had
    // throws std::system_error.
    ServedPage(const PageOptions &options, const std::string &address);
    ~ServedPage();
    ServedPage(const ServedPage &) = delete;
    ServedPage &operator=(const ServedPage &) = delete;

    // Serves the game that `refresh` shows, and tells the page how to join it on `gamePort`
    // (none for a replay, which takes no players); returns the same for the window.
    views::JoinInfo serve(views::GameRefresh &refresh, std::optional<std::uint16_t> gamePort);
    // Lets the page's viewers take `seats`, whose game `refresh` shows; after serve().
    void letPlay(seat::Seats &seats, views::GameRefresh &refresh);
    // The log's line of where the page is watched, or of why it is not served; none with --no-web.
    void printWhere() const;

private:
    std::string address_;
    int mostViewers_;
    std::optional<server::Listener> port_;
    // Why the page is not served, when it was to be.
    std::string problem_;
    std::unique_ptr<web::LiveServer> server_;
    std::vector<std::string> pageAddresses_;
};

} // namespace tank_field
