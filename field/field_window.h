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
class ScoreboardView;

// "Tank Field": the field with every player's tank and shell, as large as the window allows, the
// countdown of a timed round over it, and beside it a narrow column with how to join, the
// scoreboard and the "New round" button; a status line with where the game comes from (the
// server's address, or the replayed log) and the number of players. Its View menu shows it full
// screen (F11), where the column's text grows with the screen to be read across a room, and the
// scoreboard's details. It shows what the keeper's game holds at each of the game's refreshes.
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
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeSidePanel(const views::JoinInfo &join);
    void makeViewMenu();
    void showDetails(bool shown);
    void fitText();
    void fitSidePanel();
    void placeOnScreen();
    void newRoundClicked();
    bool confirmsNewRound();
    void showGame(const views::GameViews &views);
    void showScoreboard(const views::GameViews &views);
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
    ScoreboardView *scoreboardView_;
    QLabel *countdown_;
    // Of the side panel's text, as fitText last set it.
    int textPixels_ = 0;
    QPushButton *newRound_;
    QLabel *status_;
    QAction *fullScreen_;
};

} // namespace field
