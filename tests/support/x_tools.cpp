// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "x_tools.h"

#include <QProcess>

namespace support {

QByteArray runXTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // A tool still running after 20 s is killed and waited for, so that it does not outlive the
    // test. A tool that fails to start also ends here, with empty output.
    if (!tool.waitForFinished(20000)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return tool.readAllStandardOutput().trimmed();
}

void clickInWindow(const QString &window, int x, int y)
{
    // Moves the real pointer to (x, y) relative to the window, then clicks button 1; whatever
    // xdotool prints is dropped.
    runXTool("xdotool", {"mousemove", "--window", window, QString::number(x), QString::number(y),
                         "click", "1"});
}

} // namespace support
