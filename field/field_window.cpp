// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_window.h"

#include "field/countdown_text.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_refresh.h"
#include "field/join_panel.h"
#include "field/replay_controls.h"
#include "field/scoreboard_model.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace field {

FieldWindow::FieldWindow(GameKeeper &keeper, GameRefresh &refresh, std::string_view endpoint,
                         const JoinInfo &join)
    : keeper_(keeper)
    , refresh_(refresh)
    , source_(QStringLiteral("Listening on ") +
              QString::fromUtf8(endpoint.data(), qsizetype(endpoint.size())))
    , scene_(new FieldScene(this))
{
    setWindowTitle(QStringLiteral("Tank Field"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/tank.png")));

    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    view_ = new FieldView(scene_, central);
    fieldColumn_ = new QVBoxLayout;
    fieldColumn_->addWidget(view_, 1);
    layout->addLayout(fieldColumn_, 1);
    layout->addWidget(makeSidePanel(join));
    setCentralWidget(central);
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(status_, 1);
    resize(1120, 700);

    connect(&refresh, &GameRefresh::refreshed, this, &FieldWindow::showGame);
}

QWidget *FieldWindow::makeSidePanel(const JoinInfo &join)
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new JoinPanel(join, panel));

    scoreboard_ = new ScoreboardModel(this);
    scoreboardTable_ = new QTableView(panel);
    scoreboardTable_->setObjectName(QStringLiteral("scoreboard"));
    scoreboardTable_->setAccessibleName(QStringLiteral("Scoreboard"));
    scoreboardTable_->setModel(scoreboard_);
    scoreboardTable_->setSelectionMode(QAbstractItemView::NoSelection);
    scoreboardTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    scoreboardTable_->setFocusPolicy(Qt::NoFocus);
    scoreboardTable_->setTextElideMode(Qt::ElideRight);
    scoreboardTable_->setWordWrap(false);
    scoreboardTable_->verticalHeader()->hide();
    // Widths from the font, not from the contents: measuring a thousand lines at every change
    // would cost more than the rest of the window.
    const QFontMetrics metrics(scoreboardTable_->font());
    const auto widthOf = [&](const char *sample) {
        return metrics.horizontalAdvance(QLatin1StringView(sample)) + 16;
    };
    QHeaderView *header = scoreboardTable_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(ScoreboardModel::Player, widthOf("0000000000"));
    header->resizeSection(ScoreboardModel::Address, widthOf("255.255.255.255:65535"));
    header->resizeSection(ScoreboardModel::Lines, widthOf("000000"));
    header->resizeSection(ScoreboardModel::NotReports, widthOf("Not reports"));
    header->resizeSection(ScoreboardModel::LastLine, widthOf("0000 s ago"));
    header->resizeSection(ScoreboardModel::Points, widthOf("Points"));
    header->resizeSection(ScoreboardModel::HitsTaken, widthOf("Hits taken"));
    header->setStretchLastSection(true);
    layout->addWidget(scoreboardTable_, 1);

    auto *roundRow = new QHBoxLayout;
    countdown_ = new QLabel(panel);
    countdown_->setTextFormat(Qt::PlainText);
    countdown_->setObjectName(QStringLiteral("countdown"));
    roundRow->addWidget(countdown_, 1);
    newRound_ = new QPushButton(QStringLiteral("New round"), panel);
    newRound_->setObjectName(QStringLiteral("newRound"));
    newRound_->setAccessibleDescription(QStringLiteral("Set every score to zero"));
    connect(newRound_, &QPushButton::clicked, this, &FieldWindow::newRoundClicked);
    roundRow->addWidget(newRound_);
    layout->addLayout(roundRow);

    // Room for the scroll bar that a long list brings; the field takes the rest of the window.
    panel->setFixedWidth(header->length() +
                         scoreboardTable_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                         2 * scoreboardTable_->frameWidth());
    return panel;
}

void FieldWindow::showReplay(const QString &file, ReplayControls *controls)
{
    source_ = QStringLiteral("Replay of ") + file;
    newRound_->hide();
    fieldColumn_->addWidget(controls);
    connect(controls, &ReplayControls::moved, &refresh_, &GameRefresh::request);
    refresh_.request();
}

void FieldWindow::newRoundClicked()
{
    keeper_.startNewRound();
    refresh_.request();
}

void FieldWindow::showGame(const GameViews &views)
{
    scene_->show(views);
    scoreboard_->show(views.scoreboard);
    showCountdown(views.roundTimeLeft);
    showStatus(views.connectedCount);
}

void FieldWindow::showCountdown(const std::optional<game::GameState::Clock::duration> &left)
{
    countdown_->setVisible(left.has_value());
    if (left)
        countdown_->setText(countdownText(*left));
}

void FieldWindow::showStatus(std::size_t players)
{
    status_->setText(QStringLiteral("%1 \u00b7 %2 %3")
                         .arg(source_)
                         .arg(players)
                         .arg(players == 1 ? QStringLiteral("player") : QStringLiteral("players")));
}

} // namespace field
