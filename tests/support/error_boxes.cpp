// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "error_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace support {

// The poll runs every 5 ms for as long as this object lives, and Qt timers also fire inside a
// modal box's own event loop, which is where the test's code waits while a box is shown.
ErrorBoxes::ErrorBoxes(std::chrono::milliseconds answerAfter)
    : answerAfter_(answerAfter)
{
    connect(&poll_, &QTimer::timeout, this, &ErrorBoxes::answerOpenBox);
    poll_.start(5);
}

QStringList ErrorBoxes::texts() const
{
    QStringList texts;
    for (const Seen &box : seen_)
        texts.append(box.text);
    return texts;
}

void ErrorBoxes::answerOpenBox()
{
    // Only a visible modal QMessageBox counts; any other active modal widget is left alone.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // The first poll that sees a box starts its timer and later polls measure against it, so with
    // answerAfter 0 the box is answered on that first poll.
    auto opened = openSince_.find(box);
    if (opened == openSince_.end()) {
        opened = openSince_.insert(box, QElapsedTimer());
        opened->start();
    }
    if (opened->elapsed() < answerAfter_.count())
        return;
    // The entry goes before the click, so a later box at the same address gets a timer of its own.
    openSince_.erase(opened);
    const QPushButton *defaultButton = box->defaultButton();
    seen_.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                  defaultButton ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton,
                  box->textFormat(), box->parentWidget()});
    box->button(QMessageBox::Ok)->click();
}

} // namespace support
