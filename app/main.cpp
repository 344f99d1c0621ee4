// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/report_line/format_settings.h"
#include "link/system_decimal_symbol.h"
#include "window/tform2.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("tank-client"));
    // The shared format settings take their decimal separator from the system's decimal symbol,
    // mapped through decimalSeparatorFor, before the window below is constructed.
    serverlink::FormatSettings.DecimalSeparator =
        serverlink::decimalSeparatorFor(serverlink::systemDecimalSymbol());

    Unit2::TForm2 window;
    window.show();
    return application.exec();
}
