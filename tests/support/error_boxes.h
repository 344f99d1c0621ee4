#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers every modal box that opens while it lives, as a user would with OK, and notes what
// each box said.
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

    ErrorBoxes();

    const QList<Seen> &seen() const { return seen_; }
    QStringList texts() const;

private:
    void answerOpenBox();

    QTimer poll_;
    QList<Seen> seen_;
};
