// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QWidget>
#include <vector>

class QHBoxLayout;
class QTableView;

namespace field {

class ScoreboardModel;

// The scoreboard in the largest type, up to the window's, in which every line fits the room it
// has without a scroll bar, in as many columns of lines as that takes, as a TV across a room
// needs: each column a table of its own over the one model, showing its run of lines, each with
// the headings. Where even the smallest type would need more columns than there is room for, one
// table scrolls, as on a desktop. With the details shown, one table has them all.
class ScoreboardView : public QWidget {
    Q_OBJECT

public:
    ScoreboardView(ScoreboardModel *model, QWidget *parent);

    // The type's size in pixels: at most `most`, and at the least `least`.
    void setTextPixels(int most, int least);
    void showDetails(bool shown);
    // As wide as one table's shown columns in the largest type, with room for the scroll bar that
    // a long list brings.
    int oneColumnWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Fit {
        int columns = 0;
        int pixels = 0;

        bool operator==(const Fit &) const = default;
    };

    QTableView *makeTable();
    void showDetailsIn(QTableView *table) const;
    int tableWidth(int pixels) const;
    Fit bestFit() const;
    void fit();
    void apply(const Fit &fit);
    void showRuns();

    ScoreboardModel *model_;
    QHBoxLayout *layout_;
    std::vector<QTableView *> tables_;
    int most_ = 0;
    int least_ = 0;
    bool details_ = false;
    // Whether the tables hide the lines of each other's runs.
    bool runsShown_ = false;
    Fit fit_;
};

} // namespace field
