// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The fairer reference for the client's start-up and memory: the client's window as it is at
// start (size, title, icon, captions, boxes, enabled states, tank picture), built from stock Qt
// widgets alone.
#include "core/field_geometry.h"

#include <QApplication>
#include <QDial>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

template <typename Widget> Widget *placed(Widget *widget, QRect box, bool enabled = true)
{
    widget->setGeometry(box);
    widget->setEnabled(enabled);
    return widget;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Клиент"));
    window.resize(core::kFieldWidth, core::kFieldHeight);
    const QPixmap tank(QStringLiteral(":/assets/tank.png"));
    window.setWindowIcon(QIcon(tank));

    auto *firstRow = placed(new QWidget(&window), {0, 0, core::kFieldWidth, 60});
    placed(new QPushButton(QStringLiteral("con"), firstRow), {0, 0, 65, 60});
    placed(new QLineEdit(QStringLiteral("192.168.0.100"), firstRow), {65, 0, 129, 60});
    placed(new QPushButton(QStringLiteral("start"), firstRow), {194, 0, 64, 60}, false);
    const QRect tankBox(int(core::kTankStart.x), int(core::kTankStart.y), core::kTankBox.width,
                        core::kTankBox.height);
    auto *picture = placed(new QLabel(&window), tankBox);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(tank.scaled(tankBox.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto *secondRow = placed(new QWidget(&window), {0, 60, core::kFieldWidth, 70});
    placed(new QLineEdit(QStringLiteral("1"), secondRow), {0, 0, 41, 70});
    placed(new QDial(secondRow), {41, 0, 70, 70});
    placed(new QPushButton(QStringLiteral("gun"), secondRow), {111, 0, 73, 70}, false);
    placed(new QPushButton(QStringLiteral("stop"), secondRow), {184, 0, 89, 70}, false);

    window.show();
    return application.exec();
}
