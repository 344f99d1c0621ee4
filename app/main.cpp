// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/format_settings.h"
#include "window/tform2.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("tank-client"));
    serverlink::FormatSettings.DecimalSeparator =
        serverlink::decimalSeparatorFor(QLocale::system().decimalPoint().toStdU16String());

    Unit2::TForm2 window;
    window.show();
    return application.exec();
}
