// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "referee/game_keeper.h"
#include "views/game_views.h"
#include "views/join_info.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <string_view>

class QAction;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace views {
class GameRefresh;
}

namespace field {

class FieldScene;
class FieldView;
class JoinPanel;
class ReplayControls;
class ScoreboardModel;

// "Tank Field": the field with every player's tank and shell, as large as the window allows, and
// beside it a narrow column with how to join, the scoreboard, the "New round" button and the
// countdown of a timed round; a status line with where the game comes from (the server's address,
// or the replayed log) and the number of players. Its View menu shows it full screen (F11) and
// the scoreboard's details. It shows what the keeper's game holds at each of the game's
// refreshes.
class FieldWindow : public QMainWindow {
    Q_OBJECT

public:
    // `endpoint` is where the server listens, address:port.
    FieldWindow(referee::GameKeeper &keeper, views::GameRefresh &refresh, std::string_view endpoint,
                const views::JoinInfo &join);

    // Shows a replay of the log `file` instead of a live game: its controls under the field, the
    // game at each of their moves, the file in the status line, and no "New round", since the log
    // says when rounds begin.
    void showReplay(const QString &file, ReplayControls *controls);

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeSidePanel(const views::JoinInfo &join);
    QTableView *makeScoreboard(QWidget *parent);
    void makeViewMenu();
    void showDetails(bool shown);
    void fitSidePanel();
    void placeOnScreen();
    void newRoundClicked();
    bool confirmsNewRound();
    void showGame(const views::GameViews &views);
    void showScoreboard(const std::vector<game::ScoreLine> &lines);
    void showCountdown(const std::optional<game::GameState::Clock::duration> &left);
    void showStatus(std::size_t players);

    referee::GameKeeper &keeper_;
    views::GameRefresh &refresh_;
    // Where the game comes from, in the status line.
    QString source_;
    FieldScene *scene_;
    FieldView *view_;
    QVBoxLayout *fieldColumn_;
    QWidget *sidePanel_;
    JoinPanel *join_;
    ScoreboardModel *scoreboard_;
    QElapsedTimer scoreboardShown_;
    QTimer scoreboardDue_;
    QTableView *scoreboardTable_;
    QLabel *countdown_;
    QPushButton *newRound_;
    QLabel *status_;
    QAction *fullScreen_;
};

} // namespace field
