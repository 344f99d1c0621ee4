// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>

namespace support {

// Answers every modal box that opens while it lives, as a user would with OK once the box has
// been open for `answerAfter`, and notes what each box said.
class ErrorBoxes : public QObject {
    Q_OBJECT

public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        Qt::TextFormat textFormat;
        QWidget *owner;
    };

    explicit ErrorBoxes(std::chrono::milliseconds answerAfter = std::chrono::milliseconds(0));

    const QList<Seen> &seen() const { return seen_; }
    QStringList texts() const;

private:
    void answerOpenBox();

    std::chrono::milliseconds answerAfter_;
    QHash<QMessageBox *, QElapsedTimer> openSince_;
    QTimer poll_;
    QList<Seen> seen_;
};

} // namespace support
