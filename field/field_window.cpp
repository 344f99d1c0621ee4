// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_window.h"

#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/join_panel.h"
#include "field/replay_controls.h"
#include "field/scoreboard_model.h"
#include "field/window_place.h"
#include "views/game_refresh.h"
#include "views/time_texts.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace field {

namespace {

// The scoreboard follows the game twice a second: in a busy game a hit re-ranks it at
// nearly every refresh, and a table redrawn that often costs more than the field.
constexpr std::chrono::milliseconds kScoreboardInterval{500};

} // namespace

// source_ starts as the listening text; showReplay replaces it. The scene has the window as its
// parent, so it is deleted with the window.
FieldWindow::FieldWindow(referee::GameKeeper &keeper, views::GameRefresh &refresh,
                         std::string_view endpoint, const views::JoinInfo &join)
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
    sidePanel_ = makeSidePanel(join);
    layout->addWidget(sidePanel_);
    setCentralWidget(central);
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(status_, 1);
    makeViewMenu();
    // Hides the detail columns and fixes the side panel's width before placeOnScreen reads that
    // width. setFixedWidth also sets the minimum width that placeOnScreen reads.
    showDetails(false);
    placeOnScreen();

    // Each refresh of the game redraws the field, scoreboard, join panel, countdown and status
    // line through showGame.
    connect(&refresh, &views::GameRefresh::refreshed, this, &FieldWindow::showGame);
    // A held-back scoreboard update arms this one-shot timer. Its timeout asks for another
    // refresh, so showScoreboard runs again once the interval is over.
    scoreboardDue_.setSingleShot(true);
    connect(&scoreboardDue_, &QTimer::timeout, &refresh_, &views::GameRefresh::request);
}

QWidget *FieldWindow::makeSidePanel(const views::JoinInfo &join)
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    join_ = new JoinPanel(join, panel);
    layout->addWidget(join_);
    scoreboardTable_ = makeScoreboard(panel);
    layout->addWidget(scoreboardTable_, 1);

    auto *roundRow = new QHBoxLayout;
    countdown_ = new QLabel(panel);
    countdown_->setTextFormat(Qt::PlainText);
    countdown_->setObjectName(QStringLiteral("countdown"));
    roundRow->addWidget(countdown_, 1);
    newRound_ = new QPushButton(QStringLiteral("New round"), panel);
    newRound_->setObjectName(QStringLiteral("newRound"));
    newRound_->setAccessibleDescription(
        QStringLiteral("End the round: its result shows and every score goes back to zero"));
    connect(newRound_, &QPushButton::clicked, this, &FieldWindow::newRoundClicked);
    roundRow->addWidget(newRound_);
    layout->addLayout(roundRow);
    return panel;
}

QTableView *FieldWindow::makeScoreboard(QWidget *parent)
{
    scoreboard_ = new ScoreboardModel(this);
    auto *table = new QTableView(parent);
    table->setObjectName(QStringLiteral("scoreboard"));
    table->setAccessibleName(QStringLiteral("Scoreboard"));
    table->setModel(scoreboard_);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->setTextElideMode(Qt::ElideRight);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Widths from the font, not from the contents: measuring a thousand lines at every change
    // would cost more than the rest of the window.
    const QFontMetrics metrics(table->font());
    const auto widthOf = [&](const char *sample) {
        // Each column is the sample's width plus 16 pixels of padding. For example, a sample 40
        // pixels wide gives a 56-pixel column.
        return metrics.horizontalAdvance(QLatin1StringView(sample)) + 16;
    };
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The widths are set once from these samples. Content wider than a column is elided, because
    // word wrap is off.
    header->resizeSection(ScoreboardModel::Rank, widthOf("0000"));
    // The player's number beside their colour's swatch.
    header->resizeSection(ScoreboardModel::Player, widthOf("0000000000") + 16);
    header->resizeSection(ScoreboardModel::Points, widthOf("Points"));
    header->resizeSection(ScoreboardModel::HitsTaken, widthOf("Hits taken"));
    header->resizeSection(ScoreboardModel::Left, widthOf("00:00:00"));
    header->resizeSection(ScoreboardModel::Address, widthOf("255.255.255.255:65535"));
    header->resizeSection(ScoreboardModel::Lines, widthOf("000000"));
    header->resizeSection(ScoreboardModel::NotReports, widthOf("Not reports"));
    header->resizeSection(ScoreboardModel::Implausible, widthOf("Implausible"));
    header->resizeSection(ScoreboardModel::LastLine, widthOf("0000 s ago"));
    // The last shown column takes whatever width the panel leaves.
    header->setStretchLastSection(true);
    return table;
}

void FieldWindow::makeViewMenu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&View"));
    fullScreen_ = menu->addAction(QStringLiteral("&Full screen"));
    fullScreen_->setObjectName(QStringLiteral("fullScreen"));
    fullScreen_->setCheckable(true);
    fullScreen_->setShortcut(Qt::Key_F11);
    // The state change this causes comes back through changeEvent, which sets the check to the
    // state the window actually has.
    connect(fullScreen_, &QAction::toggled, this, [this](bool full) {
        setWindowState(windowState().setFlag(Qt::WindowFullScreen, full));
    });

    QAction *details = menu->addAction(QStringLiteral("Scoreboard &details"));
    details->setObjectName(QStringLiteral("showDetails"));
    details->setCheckable(true);
    details->setToolTip(QStringLiteral(
        "Address, lines, lines that were not reports, implausible reports, last line"));
    connect(details, &QAction::toggled, this, &FieldWindow::showDetails);
}

void FieldWindow::changeEvent(QEvent *event)
{
    // The window manager may end full screen too.
    if (event->type() == QEvent::WindowStateChange)
        fullScreen_->setChecked(isFullScreen());
    QMainWindow::changeEvent(event);
}

void FieldWindow::showDetails(bool shown)
{
    // The model is told first whether details are reported. Then the columns from kFirstDetail to
    // the last are shown or hidden, and the panel is refitted to the columns that remain.
    scoreboard_->reportDetails(shown);
    for (int column = ScoreboardModel::kFirstDetail; column < ScoreboardModel::ColumnCount;
         ++column)
        scoreboardTable_->setColumnHidden(column, !shown);
    fitSidePanel();
}

// As wide as the scoreboard's shown columns with room for the scroll bar that a long list
// brings; the field takes the rest of the window.
void FieldWindow::fitSidePanel()
{
    const QHeaderView *header = scoreboardTable_->horizontalHeader();
    int columns = 0;
    for (int column = 0; column < ScoreboardModel::ColumnCount; ++column)
        if (!header->isSectionHidden(column))
            columns += header->sectionSize(column);
    // For example, shown columns of 400 pixels, a 16-pixel scroll bar and a 1-pixel frame give 400
    // + 16 + 2 = 418 pixels.
    sidePanel_->setFixedWidth(columns +
                              scoreboardTable_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                              2 * scoreboardTable_->frameWidth());
}

void FieldWindow::placeOnScreen()
{
    const QLayout *layout = centralWidget()->layout();
    const QMargins margins = layout->contentsMargins();
    // The room the window needs beside the field: the panel's width, the layout spacing and side
    // margins across; the menu bar, status bar and top and bottom margins down.
    const QSize beside(sidePanel_->minimumWidth() + layout->spacing() + margins.left() +
                           margins.right(),
                       menuBar()->sizeHint().height() + statusBar()->sizeHint().height() +
                           margins.top() + margins.bottom());
    const QRect place = placeBesideTheClient(screen()->availableGeometry(), beside);
    move(place.topLeft());
    resize(place.size());
}

void FieldWindow::showReplay(const QString &file, ReplayControls *controls)
{
    source_ = QStringLiteral("Replay of ") + file;
    // In a replay the log decides when rounds begin, so the button is hidden.
    newRound_->hide();
    fieldColumn_->addWidget(controls);
    // Each move of the controls asks for a refresh. The request that follows shows the replay's
    // first state at once.
    connect(controls, &ReplayControls::moved, &refresh_, &views::GameRefresh::request);
    refresh_.request();
}

void FieldWindow::newRoundClicked()
{
    // A game with no scores starts its new round without asking.
    if (keeper_.game().hasScores() && !confirmsNewRound())
        return;
    refresh_.startNewRound();
}

// A click on the button should not wipe a game's scores by mistake: keeping them is the default.
bool FieldWindow::confirmsNewRound()
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("New round"),
                         QStringLiteral("End this round and start a new one?"),
                         QMessageBox::NoButton, this);
    question.setInformativeText(
        QStringLiteral("The round's result shows, and every score goes back to zero."));
    QPushButton *start = question.addButton(QStringLiteral("New round"), QMessageBox::AcceptRole);
    QPushButton *keep = question.addButton(QStringLiteral("Keep playing"), QMessageBox::RejectRole);
    // Enter and Escape both keep playing. Only a click on "New round" returns true.
    question.setDefaultButton(keep);
    question.setEscapeButton(keep);
    question.exec();
    return question.clickedButton() == start;
}

void FieldWindow::showGame(const views::GameViews &views)
{
    scene_->show(views);
    scoreboard_->markSeats(views.seats);
    showScoreboard(views.scoreboard);
    join_->showNumbers(views);
    showCountdown(views.roundTimeLeft);
    showStatus(views.connectedCount);
}

// In the same frame as the field, so that the window changes once, and twice a second at most: a
// change that comes sooner shows at the refresh that the end of the interval asks for.
void FieldWindow::showScoreboard(const std::vector<game::ScoreLine> &lines)
{
    // If the scoreboard was shown less than 500 ms ago, the update is held and the timer is armed
    // once for the rest of the interval. For example, 200 ms ago gives 300 ms. Before the first
    // showing the timer is invalid, so the first lines show at once.
    if (scoreboardShown_.isValid() && !scoreboardShown_.hasExpired(kScoreboardInterval.count())) {
        if (!scoreboardDue_.isActive())
            scoreboardDue_.start(kScoreboardInterval -
                                 std::chrono::milliseconds(scoreboardShown_.elapsed()));
        return;
    }
    // Showing now, so any pending reminder is dropped and the interval restarts.
    scoreboardDue_.stop();
    scoreboardShown_.start();
    scoreboard_->show(lines);
}

void FieldWindow::showCountdown(const std::optional<game::GameState::Clock::duration> &left)
{
    // A round with no time limit has no value here, so the label is hidden and keeps its last
    // text.
    countdown_->setVisible(left.has_value());
    if (left)
        countdown_->setText(views::countdownText(*left));
}

void FieldWindow::showStatus(std::size_t players)
{
    // For example, "Listening on host:port · 1 player"; any other count uses "players".
    status_->setText(QStringLiteral("%1 \u00b7 %2 %3")
                         .arg(source_)
                         .arg(players)
                         .arg(players == 1 ? QStringLiteral("player") : QStringLiteral("players")));
}

} // namespace field
