// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "replay/replay.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QProgressBar;
class QToolButton;

namespace field {

class SeekBar;

// A replay's controls, under the field as a media player has them: previous hit, play/pause,
// next hit, the seek bar with a mark at each hit, the time into the recording as M:SS of its
// length, and the speed from 0.25x to 16x; keys: space plays and pauses, left and right go 5 s
// back and on, up and down change the speed, page up and page down go to the previous and the
// next hit, home and end to the start and the end. While the log loads, a progress bar shows how
// far; then the replay plays from the start, and a line says what loading found (skipped lines,
// hits that differ from the log's), with all of it in its tooltip.
class ReplayControls : public QWidget {
    Q_OBJECT

public:
    static constexpr std::array<double, 7> kSpeeds{0.25, 0.5, 1, 2, 4, 8, 16};

    explicit ReplayControls(replay::Replay &replay, QWidget *parent = nullptr);

    bool isPlaying() const { return playing_; }
    double speed() const;

signals:
    // The replay's game is at another moment: the window shows it.
    void moved();
    // The whole log is loaded.
    void loaded();
    // Played or paused, or at another speed.
    void playbackChanged();

private:
    void setControlsEnabled(bool enabled);
    void loadSome();
    void finishLoading();
    void setPlaying(bool playing);
    void playFrame();
    // `at` in the recording's milliseconds, since its start.
    void seekTo(qint64 at);
    void seekBy(qint64 milliseconds);
    void stepSpeed(int steps);
    void previousHit();
    void nextHit();
    void showPosition();
    qint64 position() const;
    qint64 length() const;
    void togglePlaying() { setPlaying(!playing_); }

    replay::Replay &replay_;
    QToolButton *previous_;
    QToolButton *play_;
    QToolButton *next_;
    SeekBar *seekBar_;
    QLabel *time_;
    QComboBox *speed_;
    QProgressBar *progress_;
    QLabel *notes_;
    QTimer loading_;
    QTimer frames_;
    QElapsedTimer sinceFrame_;
    double playedAhead_ = 0;
    bool playing_ = false;
};

} // namespace field
