// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace window {

// An error that ends a handler without a report.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return ""; }
};

// The text shown for an error: the innermost non-empty message of a chain of nested errors,
// with a full stop appended when it ends in a character above '.'.
QString errorReportText(const std::exception &error);

// The modal "Error" box, owned by `owner`.
void showErrorReport(QWidget *owner, const QString &text);

// Runs an event handler; an error that escapes it is shown to the user, since it must not
// unwind through Qt's event loop.
void runReportingErrors(QWidget *owner, const std::function<void()> &handler);

} // namespace window
