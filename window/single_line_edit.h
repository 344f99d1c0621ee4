// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QLineEdit>

namespace window {

// A one-line text box without filter or length limit, offering a numeric keypad on on-screen
// keyboards. Line breaks are dropped from what is typed or pasted: each text becomes part of one
// line sent to the server, and a line break in it would split that line.
class SingleLineEdit : public QLineEdit {
    Q_OBJECT

public:
    SingleLineEdit(const QString &text, QWidget *parent);
};

} // namespace window
