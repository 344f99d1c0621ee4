// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/game_keeper.h"
#include "field/game_views.h"
#include "field/join_info.h"

#include <QMainWindow>
#include <QString>
#include <string_view>

class QLabel;
class QPushButton;
class QTableView;

namespace field {

class FieldScene;
class FieldView;
class GameRefresh;
class ScoreboardModel;

// "Tank Field": the field with every player's tank and shell, and beside it how to join, the
// scoreboard, the "New round" button, the countdown of a timed round and a status line with the
// server's address and the number of players. It shows what the keeper's game holds at each of
// the game's refreshes.
class FieldWindow : public QMainWindow {
    Q_OBJECT

public:
    // `endpoint` is where the server listens, address:port.
    FieldWindow(GameKeeper &keeper, GameRefresh &refresh, std::string_view endpoint,
                const JoinInfo &join);

private:
    QWidget *makeSidePanel(const JoinInfo &join);
    void newRoundClicked();
    void showGame(const GameViews &views);
    void showCountdown(const std::optional<game::GameState::Clock::duration> &left);
    void showStatus(std::size_t players);

    GameKeeper &keeper_;
    GameRefresh &refresh_;
    QString endpoint_;
    FieldScene *scene_;
    FieldView *view_;
    ScoreboardModel *scoreboard_;
    QTableView *scoreboardTable_;
    QLabel *countdown_;
    QPushButton *newRound_;
    QLabel *status_;
};

} // namespace field
