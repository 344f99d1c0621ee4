// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/replay_controls.h"

#include "field/seek_bar.h"
#include "replay/findings.h"
#include "views/playback_text.h"
#include "views/time_texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

namespace field {

namespace {

using namespace std::chrono_literals;

// About 30 ms of work per step, so that the window answers while a large log loads.
constexpr std::size_t kLinesPerLoadStep = 20000;
// 1000 / 30 is integer division and gives 33 ms, so frames come about 30 times a second. playFrame
// measures the real time between frames, so the timer does not need to be exact.
constexpr auto kFrameInterval = std::chrono::milliseconds(1000 / 30);
// What the arrow keys skip, as in most media players.
constexpr qint64 kArrowStep = 5000;
// This is an index into kSpeeds, not a speed: index 2 picks 1, so a replay starts at normal speed.
constexpr int kNormalSpeed = 2;

// `parent` must not be null, because the icon comes from its style. The tip is also the accessible
// name, so a screen reader hears the same text as the tooltip, key included.
QToolButton *mediaButton(QStyle::StandardPixmap icon, const QString &name, const QString &tip,
                         QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // The keys belong to the whole window: no button takes the space bar for itself.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

ReplayControls::ReplayControls(replay::Replay &replay, QWidget *parent)
    : QWidget(parent)
    , replay_(replay)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    previous_ = mediaButton(QStyle::SP_MediaSkipBackward, QStringLiteral("previousHit"),
                            QStringLiteral("Previous hit (Page Up)"), this);
    play_ = mediaButton(QStyle::SP_MediaPlay, QStringLiteral("playPause"),
                        QStringLiteral("Play (Space)"), this);
    next_ = mediaButton(QStyle::SP_MediaSkipForward, QStringLiteral("nextHit"),
                        QStringLiteral("Next hit (Page Down)"), this);
    seekBar_ = new SeekBar(this);
    seekBar_->setObjectName(QStringLiteral("seekBar"));
    // The page step matches the arrow keys' 5000 ms, so a click beside the handle jumps as far as
    // Left or Right.
    seekBar_->setPageStep(int(kArrowStep));
    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("replayTime"));
    time_->setTextFormat(Qt::PlainText);
    speed_ = new QComboBox(this);
    speed_->setObjectName(QStringLiteral("speed"));
    speed_->setToolTip(QStringLiteral("Speed (Up, Down)"));
    speed_->setAccessibleName(QStringLiteral("Speed"));
    speed_->setFocusPolicy(Qt::NoFocus);
    // Each item carries its speed as its data, which speed() reads back. kNormalSpeed depends on
    // this order.
    for (const double speed : kSpeeds)
        speed_->addItem(views::speedText(speed), speed);
    speed_->setCurrentIndex(kNormalSpeed);
    for (QWidget *control : std::initializer_list<QWidget *>{previous_, play_, next_})
        row->addWidget(control);
    row->addWidget(seekBar_, 1);
    row->addWidget(time_);
    row->addWidget(speed_);
    layout->addLayout(row);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("loadProgress"));
    // A range of 1000 shows loading in tenths of a percent. loadSome scales the loaded share to
    // this range.
    progress_->setRange(0, 1000);
    progress_->setFormat(QStringLiteral("Loading the recording: %p%"));
    layout->addWidget(progress_);
    notes_ = new QLabel(this);
    notes_->setObjectName(QStringLiteral("replayNotes"));
    notes_->setTextFormat(Qt::PlainText);
    // The notes stay hidden until finishLoading has a summary for them.
    notes_->hide();
    layout->addWidget(notes_);

    connect(play_, &QToolButton::clicked, this, &ReplayControls::togglePlaying);
    connect(previous_, &QToolButton::clicked, this, &ReplayControls::previousHit);
    connect(next_, &QToolButton::clicked, this, &ReplayControls::nextHit);
    // The seek bar's value is in milliseconds since the recording's start, the same unit seekTo
    // takes.
    connect(seekBar_, &QSlider::valueChanged, this, &ReplayControls::seekTo);
    // Restarting the clock drops the time since the last frame, so it is not played at the new
    // speed.
    connect(speed_, &QComboBox::currentIndexChanged, this, [this] {
        sinceFrame_.restart();
        emit playbackChanged();
    });

    // The shortcuts work anywhere in the window but do nothing until the whole log is loaded, just
    // as the buttons stay disabled until then.
    const auto key = [this](QKeySequence sequence, auto action) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (replay_.isLoaded())
                action();
        });
    };
    key(Qt::Key_Space, [this] { togglePlaying(); });
    key(Qt::Key_Left, [this] { seekBy(-kArrowStep); });
    key(Qt::Key_Right, [this] { seekBy(kArrowStep); });
    key(Qt::Key_Up, [this] { stepSpeed(1); });
    key(Qt::Key_Down, [this] { stepSpeed(-1); });
    key(Qt::Key_PageUp, [this] { previousHit(); });
    key(Qt::Key_PageDown, [this] { nextHit(); });
    key(Qt::Key_Home, [this] { seekTo(0); });
    // End seeks to length(). If play is then pressed, setPlaying treats that position as the end
    // and starts again from 0.
    key(Qt::Key_End, [this] { seekTo(length()); });

    // A precise timer keeps the frames close to their 33 ms interval.
    frames_.setTimerType(Qt::PreciseTimer);
    frames_.setInterval(kFrameInterval);
    connect(&frames_, &QTimer::timeout, this, &ReplayControls::playFrame);
    connect(&loading_, &QTimer::timeout, this, &ReplayControls::loadSome);
    setControlsEnabled(false);
    // With a zero interval, loadSome runs again on each pass of the event loop, so input and
    // painting are handled between steps. This continues until finishLoading stops the timer.
    loading_.start(0);
    // Fills the time label before any loading step has run.
    showPosition();
}

void ReplayControls::setControlsEnabled(bool enabled)
{
    for (QWidget *control :
         std::initializer_list<QWidget *>{previous_, play_, next_, seekBar_, speed_})
        control->setEnabled(enabled);
}

double ReplayControls::speed() const
{
    return speed_->currentData().toDouble();
}

void ReplayControls::loadSome()
{
    // Returns whether lines remain. The bar gets the loaded share times 1000: for example, a share
    // of 0.4235 gives 423.
    const bool more = replay_.loadSome(kLinesPerLoadStep);
    progress_->setValue(int(replay_.loadedShare() * progress_->maximum()));
    if (!more)
        finishLoading();
}

void ReplayControls::finishLoading()
{
    // The timer is stopped first so that loadSome never runs on a finished replay.
    loading_.stop();
    progress_->hide();
    setControlsEnabled(true);
    {
        // Blocked so that the new range, which may clamp the bar's value, does not call seekTo.
        // seekTo(0) further down positions the replay.
        const QSignalBlocker blocker(seekBar_);
        seekBar_->setRange(0, int(length()));
    }
    std::vector<int> marks;
    // Each hit's absolute time becomes a mark in the bar's unit. For example, a hit at 12500 in a
    // recording that starts at 10000 is marked at 2500.
    for (const game_log::Verdict &hit : replay_.hits())
        marks.push_back(int(hit.at - replay_.startsAt()));
    seekBar_->setMarks(std::move(marks));

    QStringList lines;
    for (const std::string &found : replay::findingsTold(replay_))
        lines << QString::fromStdString(found);
    QString summary = QString::fromStdString(replay::hitsSummary(replay_));
    // Only a non-empty set of skipped lines adds its count to the visible line.
    if (!replay_.recording().skipped.empty()) {
        summary +=
            QStringLiteral("; %1 lines of the log skipped").arg(replay_.recording().skipped.count);
    }
    notes_->setText(summary);
    // A tooltip takes a text with markup before its first line break for rich text: this first
    // line of the program's own keeps the log's texts below it plain.
    notes_->setToolTip(QStringLiteral("What the replay found in the log:\n") + lines.join('\n'));
    notes_->show();

    // The replay goes to its start and plays at once, after the listeners of loaded have run.
    seekTo(0);
    emit loaded();
    setPlaying(true);
}

void ReplayControls::setPlaying(bool playing)
{
    // Playing at or past the end starts over from 0, so Space after the end replays the recording
    // instead of stopping again at once.
    if (playing && position() >= length())
        seekTo(0);
    playing_ = playing;
    play_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    play_->setToolTip(playing ? QStringLiteral("Pause (Space)") : QStringLiteral("Play (Space)"));
    if (playing) {
        // The clock starts before the timer, so the first frame counts only the time since play
        // was pressed.
        sinceFrame_.start();
        frames_.start();
    } else {
        frames_.stop();
    }
    emit playbackChanged();
}

// Advances the replay by the real time since the last frame times the speed, in whole
// milliseconds. For example, 33.4 ms at 0.25x makes 8.35: 8 ms are played and 0.35 is carried to
// the next frame. At 16x, 33 ms makes 528.
void ReplayControls::playFrame()
{
    // In nanoseconds, and what a slow speed leaves of a millisecond carried to the next frame.
    playedAhead_ += double(sinceFrame_.nsecsElapsed()) / 1e6 * speed();
    sinceFrame_.restart();
    const auto step = qint64(playedAhead_);
    playedAhead_ -= double(step);
    // replay_.position() is absolute, so the step adds onto it directly.
    replay_.playTo(replay_.position() + step);
    // Reaching the end pauses the replay, which also stops the frame timer.
    if (position() >= length())
        setPlaying(false);
    showPosition();
    emit moved();
}

void ReplayControls::seekTo(qint64 at)
{
    // A seek drops the carried fraction, so the fraction does not add to the first frame after the
    // jump.
    playedAhead_ = 0;
    // The target is clamped to 0..length(). For example, at 3000 Left asks for -2000 and seeks to
    // 0.
    replay_.seek(replay_.startsAt() + std::clamp<qint64>(at, 0, length()));
    showPosition();
    emit moved();
}

void ReplayControls::seekBy(qint64 milliseconds)
{
    seekTo(position() + milliseconds);
}

void ReplayControls::stepSpeed(int steps)
{
    // Clamped to the list, so Up at 16x or Down at 0.25x leaves the index as it is and emits
    // nothing.
    speed_->setCurrentIndex(std::clamp(speed_->currentIndex() + steps, 0, speed_->count() - 1));
}

void ReplayControls::previousHit()
{
    // The binary searches need the hits sorted by `at`. lower_bound finds the first hit at or
    // after now, so the hit taken lies strictly before it: on a hit, Page Up goes to the one
    // before.
    const std::vector<game_log::Verdict> &hits = replay_.hits();
    const auto after = std::lower_bound(
        hits.begin(), hits.end(), replay_.position(),
        [](const game_log::Verdict &hit, game_log::Milliseconds at) { return hit.at < at; });
    if (after != hits.begin())
        seekTo(std::prev(after)->at - replay_.startsAt());
}

void ReplayControls::nextHit()
{
    const std::vector<game_log::Verdict> &hits = replay_.hits();
    // upper_bound finds the first hit strictly after now, so Page Down from a hit goes on to the
    // next one. With no hit after now, nothing happens.
    const auto after = std::upper_bound(
        hits.begin(), hits.end(), replay_.position(),
        [](game_log::Milliseconds at, const game_log::Verdict &hit) { return at < hit.at; });
    if (after != hits.end())
        seekTo(after->at - replay_.startsAt());
}

void ReplayControls::showPosition()
{
    {
        // Blocked so that moving the bar to show where the replay is does not seek again.
        const QSignalBlocker blocker(seekBar_);
        seekBar_->setValue(int(position()));
    }
    time_->setText(views::recordingTimeText(position()) + " / " +
                   views::recordingTimeText(length()));
}

qint64 ReplayControls::position() const
{
    // The replay's times are absolute. The controls and the seek bar count milliseconds since
    // startsAt().
    return replay_.position() - replay_.startsAt();
}

qint64 ReplayControls::length() const
{
    return replay_.endsAt() - replay_.startsAt();
}

} // namespace field
