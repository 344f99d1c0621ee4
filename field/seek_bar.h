// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QSlider>
#include <vector>

namespace field {

// A replay's seek bar: a slider over the recording in milliseconds, with a thin red mark at each
// of the given values (the hits) and a broad dark one at each of the others (the rounds' ends).
// A press anywhere on it goes there at once, and dragging goes on from there, as in a media
// player.
class SeekBar : public QSlider {
    Q_OBJECT

public:
    explicit SeekBar(QWidget *parent = nullptr);

    void setMarks(std::vector<int> marks);
    const std::vector<int> &marks() const { return marks_; }
    void setRoundEnds(std::vector<int> ends);
    const std::vector<int> &roundEnds() const { return roundEnds_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Where values lie along the bar: from `start`, `span` pixels long; and the handle.
    struct Track {
        int start;
        int span;
        QRect handle;
    };

    Track track() const;

    std::vector<int> marks_;
    std::vector<int> roundEnds_;
};

} // namespace field
