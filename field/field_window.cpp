// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_window.h"

#include "core/field_geometry.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/join_panel.h"
#include "field/replay_controls.h"
#include "field/scoreboard_model.h"
#include "field/scoreboard_view.h"
#include "field/window_place.h"
#include "views/game_refresh.h"
#include "views/time_texts.h"

#include <QAction>
#include <QEvent>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace field {

namespace {

// The scoreboard follows the game twice a second: in a busy game a hit re-ranks it at
// nearly every refresh, and a table redrawn that often costs more than the field.
constexpr std::chrono::milliseconds kScoreboardInterval{500};
// In full screen, as on a TV across a room, the side panel's text is this share of the screen's
// height: 24 pixels of 1080.
constexpr int kLinesOnAScreen = 45;
// The countdown beside the side panel's text.
constexpr double kCountdownScale = 1.6;

} // namespace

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
    view_->installEventFilter(this);
    fieldColumn_ = new QVBoxLayout;
    // The countdown over the field, where the players look.
    countdown_ = new QLabel(central);
    countdown_->setTextFormat(Qt::PlainText);
    countdown_->setObjectName(QStringLiteral("countdown"));
    countdown_->setAlignment(Qt::AlignHCenter);
    countdown_->hide();
    fieldColumn_->addWidget(countdown_);
    fieldColumn_->addWidget(view_, 1);
    layout->addLayout(fieldColumn_, 1);
    sidePanel_ = makeSidePanel(join);
    layout->addWidget(sidePanel_);
    setCentralWidget(central);
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(status_, 1);
    makeViewMenu();
    showDetails(false);
    fitText();
    placeOnScreen();

    connect(&refresh, &views::GameRefresh::refreshed, this, &FieldWindow::showGame);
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
    scoreboard_ = new ScoreboardModel(this);
    scoreboardView_ = new ScoreboardView(scoreboard_, panel);
    layout->addWidget(scoreboardView_, 1);

    newRound_ = new QPushButton(QStringLiteral("New round"), panel);
    newRound_->setObjectName(QStringLiteral("newRound"));
    newRound_->setAccessibleDescription(
        QStringLiteral("End the round: its result shows and every score goes back to zero"));
    connect(newRound_, &QPushButton::clicked, this, &FieldWindow::newRoundClicked);
    layout->addWidget(newRound_);
    return panel;
}

void FieldWindow::makeViewMenu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&View"));
    fullScreen_ = menu->addAction(QStringLiteral("&Full screen"));
    fullScreen_->setObjectName(QStringLiteral("fullScreen"));
    fullScreen_->setCheckable(true);
    fullScreen_->setShortcut(Qt::Key_F11);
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
    if (event->type() == QEvent::WindowStateChange) {
        fullScreen_->setChecked(isFullScreen());
        fitText();
    }
    QMainWindow::changeEvent(event);
}

void FieldWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    fitText();
}

bool FieldWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::Resize)
        fitSidePanel();
    return QMainWindow::eventFilter(watched, event);
}

void FieldWindow::showDetails(bool shown)
{
    scoreboard_->reportDetails(shown);
    scoreboardView_->showDetails(shown);
    fitSidePanel();
}

// The desktop's size of text in a window; in full screen, as large as a room needs to read it,
// the scoreboard's lines as large as they fit.
void FieldWindow::fitText()
{
    const int desktop = QFontInfo(font()).pixelSize();
    const int pixels = isFullScreen() ? std::max(desktop, height() / kLinesOnAScreen) : desktop;
    if (pixels == textPixels_)
        return;
    textPixels_ = pixels;
    join_->setTextPixels(pixels);
    scoreboardView_->setTextPixels(pixels, desktop);
    for (QWidget *text : std::initializer_list<QWidget *>{countdown_, newRound_}) {
        QFont font = this->font();
        font.setPixelSize(text == countdown_ ? int(std::lround(pixels * kCountdownScale)) : pixels);
        font.setBold(text == countdown_);
        text->setFont(font);
    }
    fitSidePanel();
}

// In a window, as wide as the scoreboard's shown columns with room for the scroll bar that a
// long list brings, and the field takes the rest; in full screen, the field as wide as it is at
// its height and the panel the rest, for the scoreboard's columns and the large type.
void FieldWindow::fitSidePanel()
{
    const int narrow = scoreboardView_->oneColumnWidth();
    int width = narrow;
    if (isFullScreen()) {
        // From the window's width, which the layout has settled, not the view's, which may not
        // yet have followed the panel's last width.
        const QLayout *layout = centralWidget()->layout();
        const QMargins margins = layout->contentsMargins();
        const int room =
            centralWidget()->width() - margins.left() - margins.right() - layout->spacing();
        const int field = int(std::ceil(view_->height() * core::kFieldWidth / core::kFieldHeight));
        width = std::max(narrow, room - std::max(field, view_->minimumWidth()));
    }
    if (sidePanel_->minimumWidth() != width || sidePanel_->maximumWidth() != width)
        sidePanel_->setFixedWidth(width);
}

void FieldWindow::placeOnScreen()
{
    const QLayout *layout = centralWidget()->layout();
    const QMargins margins = layout->contentsMargins();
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
    newRound_->hide();
    fieldColumn_->addWidget(controls);
    connect(controls, &ReplayControls::moved, &refresh_, &views::GameRefresh::request);
    connect(controls, &ReplayControls::jumpedToHit, scene_, &FieldScene::nameTheNextHits);
    refresh_.request();
}

void FieldWindow::newRoundClicked()
{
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
    question.setDefaultButton(keep);
    question.setEscapeButton(keep);
    question.exec();
    return question.clickedButton() == start;
}

void FieldWindow::showGame(const views::GameViews &views)
{
    scene_->show(views);
    scoreboard_->markSeats(views.seats);
    showScoreboard(views);
    join_->showNumbers(views);
    showCountdown(views.roundTimeLeft);
    showStatus(views.connectedCount);
}

// In the same frame as the field, so that the window changes once, and twice a second at most: a
// change that comes sooner shows at the refresh that the end of the interval asks for.
void FieldWindow::showScoreboard(const views::GameViews &views)
{
    if (scoreboardShown_.isValid() && !scoreboardShown_.hasExpired(kScoreboardInterval.count())) {
        if (!scoreboardDue_.isActive())
            scoreboardDue_.start(kScoreboardInterval -
                                 std::chrono::milliseconds(scoreboardShown_.elapsed()));
        return;
    }
    scoreboardDue_.stop();
    scoreboardShown_.start();
    scoreboard_->show(views.scoreboard, views.sharedNumbers);
}

void FieldWindow::showCountdown(const std::optional<game::GameState::Clock::duration> &left)
{
    countdown_->setVisible(left.has_value());
    if (left)
        countdown_->setText(views::countdownText(*left));
}

void FieldWindow::showStatus(std::size_t players)
{
    status_->setText(QStringLiteral("%1 \u00b7 %2 %3")
                         .arg(source_)
                         .arg(players)
                         .arg(players == 1 ? QStringLiteral("player") : QStringLiteral("players")));
}

} // namespace field
