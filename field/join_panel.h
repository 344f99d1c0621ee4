// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/join_info.h"

#include <QWidget>

namespace field {

// How to join, large enough to read from the back of the room: the address to type into the
// client's box and the game's port, when there is a game to join, and, when the page is served,
// its address and its QR code, so that a phone opens it in one step.
class JoinPanel : public QWidget {
    Q_OBJECT

public:
    JoinPanel(const views::JoinInfo &join, QWidget *parent);
};

} // namespace field
