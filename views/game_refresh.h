// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "referee/game_keeper.h"
#include "views/game_views.h"

namespace seat {
class Seats;
}

#include <QObject>
#include <QTimer>

namespace views {

class RefreshPacer;

// Brings the keeper's game up to now and hands every view of it what it shows: at most 30 times
// a second, and only when the game may have changed: on request, when it changes with time alone
// (a shell or a hit stops showing, a leaver goes, a round ends), and every second, for what counts
// seconds.
class GameRefresh : public QObject {
    Q_OBJECT

public:
    explicit GameRefresh(referee::GameKeeper &keeper, QObject *parent = nullptr);

    // The game may have changed: shown at the next refresh.
    void request();
    // Ends the round now, as the host asks ("New round" in the window, or at the console): its
    // result printed and shown, every score back to zero. Returns that result.
    game::RoundResult startNewRound();
    // What the views show of the game brought up to now.
    GameViews current();
    // The game is a replay that plays so: shown with it from now on.
    void showPlayback(const Playback &playback);
    // Which players are the game's seats, from the next refresh on.
    void showSeats(const seat::Seats &seats);

signals:
    void refreshed(const views::GameViews &views);

private:
    void refresh();
    GameViews viewsAt(game::GameState::Clock::time_point now) const;
    void scheduleTimedChange(game::GameState::Clock::time_point now);

    referee::GameKeeper &keeper_;
    const seat::Seats *seats_ = nullptr;
    RefreshPacer *pacer_;
    QTimer timedChange_;
    QTimer everySecond_;
    std::optional<Playback> playback_;
};

} // namespace views
