// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/error_report.h"

#include <QMessageBox>
#include <optional>
#include <string>

namespace window {

namespace {

std::string innermostMessage(const std::exception &error)
{
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception &inner) {
        std::string message = innermostMessage(inner);
        if (!message.empty())
            return message;
    } catch (...) {
    }
    return error.what();
}

} // namespace

QString errorReportText(const std::exception &error)
{
    QString text = QString::fromStdString(innermostMessage(error));
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += u'.';
    return text;
}

void showErrorReport(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void runReportingErrors(QWidget *owner, const std::function<void()> &handler)
{
    std::optional<QString> report;
    try {
        handler();
    } catch (const SilentAbort &) {
    } catch (const std::exception &error) {
        report = errorReportText(error);
    }
    // Shown after the error is gone: the box runs its own event loop, in which other handlers,
    // this one included, may run again.
    if (report)
        showErrorReport(owner, *report);
}

} // namespace window
