// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The reference for the client's start-up and memory: one empty window of the client's size.
#include "core/field_geometry.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(core::kFieldWidth, core::kFieldHeight);
    window.show();
    return application.exec();
}
