// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/game_keeper.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <string_view>

class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace field {

class FieldScene;
class FieldView;
class RefreshPacer;
class ScoreboardModel;

// "Tank Field": the field with every player's tank and shell, and beside it the scoreboard, the
// "New round" button, the countdown of a timed round and a status line with the server's address
// and the number of players. It shows what the keeper's game holds, brought up to date at most
// 30 times a second and only when something changed.
class FieldWindow : public QMainWindow {
    Q_OBJECT

public:
    // `endpoint` is where the server listens, address:port.
    FieldWindow(GameKeeper &keeper, std::string_view endpoint);

    // The game may have changed: shown at the next refresh.
    void gameChanged();
    // Shows a replay of the log `file` instead of a live game: its controls under the field, the
    // file in the status line, and no "New round", since the log says when rounds begin.
    void showReplay(const QString &file, QWidget *controls);

private:
    QWidget *makeSidePanel();
    void newRoundClicked();
    void refresh();
    void showCountdown(game::GameState::Clock::time_point now);
    void showStatus();
    void scheduleTimedChange(game::GameState::Clock::time_point now);

    GameKeeper &keeper_;
    // Where the game comes from, in the status line.
    QString source_;
    FieldScene *scene_;
    FieldView *view_;
    QVBoxLayout *fieldColumn_;
    ScoreboardModel *scoreboard_;
    QTableView *scoreboardTable_;
    QLabel *countdown_;
    QPushButton *newRound_;
    QLabel *status_;
    RefreshPacer *pacer_;
    // Fires when the game changes with time alone: a shell or a hit stops showing, a leaver goes,
    // a round ends.
    QTimer timedChange_;
    // The seconds since each player's last line, and the countdown, change every second.
    QTimer everySecond_;
};

} // namespace field
