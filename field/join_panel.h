// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/game_views.h"
#include "views/join_info.h"

#include <QWidget>

class QLabel;

namespace field {

// How to join, large enough to read from the back of the room: the address to type into the
// client's box and the game's port, when there is a game to join, with the numbers that are free
// and the players who share one; and, when the page is served, its address and, where another
// device can reach it, its QR code, so that a phone opens it in one step; or why it is not served.
class JoinPanel : public QWidget {
    Q_OBJECT

public:
    JoinPanel(const views::JoinInfo &join, QWidget *parent);

    // The numbers as the game has them now.
    void showNumbers(const views::GameViews &views);

private:
    QLabel *steps_ = nullptr;
    QLabel *shared_ = nullptr;
};

} // namespace field
