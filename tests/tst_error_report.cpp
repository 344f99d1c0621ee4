// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "error_boxes.h"
#include "window/error_report.h"

#include <QtTest>
#include <stdexcept>

using support::ErrorBoxes;

using window::errorReportText;

namespace {

// Throws `outer` with `inner` nested in it, as code does that adds context to a failure.
std::exception_ptr nested(const std::string &outer, const std::string &inner)
{
    // Throws the inner error and catches it. throw_with_nested then throws the outer error
    // carrying it, and current_exception captures the whole pair.
    try {
        try {
            throw std::runtime_error(inner);
        } catch (...) {
            std::throw_with_nested(std::runtime_error(outer));
        }
    } catch (...) {
        return std::current_exception();
    }
}

QString reportTextOf(const std::exception_ptr &error)
{
    try {
        // Catching by reference keeps the dynamic type, so errorReportText can still reach the
        // nested exception.
        std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        return errorReportText(caught);
    }
}

} // namespace

class ErrorReportTest : public QObject {
    Q_OBJECT

private slots:
    void appendsAFullStopAfterCharactersAboveIt_data();
    void appendsAFullStopAfterCharactersAboveIt();
    void showsTheInnermostNonEmptyMessage();
    void showsAModalErrorBoxOwnedByTheWindow();
    void dropsASilentAbortWithoutABox();
};

// A full stop is added only when the last character's code is above that of the full stop. '/' is
// the next code after '.', so it gets one, while '-', ',', ')', '!' and a space do not.
void ErrorReportTest::appendsAFullStopAfterCharactersAboveIt_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << "A Host is required"
                            << "A Host is required.";
    QTest::newRow("digit") << "code 7"
                           << "code 7.";
    QTest::newRow("cyrillic letter") << "Нет"
                                     << "Нет.";
    QTest::newRow("full stop") << "Already connected."
                               << "Already connected.";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("hyphen") << "a-"
                            << "a-";
    QTest::newRow("space") << "a "
                           << "a ";
    QTest::newRow("slash, just above") << "a/"
                                       << "a/.";
    QTest::newRow("empty") << ""
                           << "";
    // errorReportText keeps the CRLF. The message box text, checked below, shows it as a bare line
    // feed.
    QTest::newRow("two lines") << "Socket Error # 10061\r\nConnection refused."
                               << "Socket Error # 10061\r\nConnection refused.";
}

void ErrorReportTest::appendsAFullStopAfterCharactersAboveIt()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    QCOMPARE(errorReportText(std::runtime_error(message.toStdString())), shown);
}

void ErrorReportTest::showsTheInnermostNonEmptyMessage()
{
    QCOMPARE(reportTextOf(nested("outer", "inner")), "inner.");
    // An empty inner message is passed over, and the outer one is shown.
    QCOMPARE(reportTextOf(nested("outer", "")), "outer.");
}

void ErrorReportTest::showsAModalErrorBoxOwnedByTheWindow()
{
    QWidget window;
    window.show();
    ErrorBoxes boxes;

    window::runReportingErrors(&window, [] {
        throw std::runtime_error("Socket Error # 10061\r\nConnection <b>refused</b>");
    });

    QCOMPARE(boxes.seen().size(), 1);
    const ErrorBoxes::Seen &box = boxes.seen().front();
    QCOMPARE(box.title, "Error");
    // The CRLF becomes a line feed and a full stop is added. With PlainText format the markup is
    // shown literally and is not rendered.
    QCOMPARE(box.text, "Socket Error # 10061\nConnection <b>refused</b>.");
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::Ok);
    QCOMPARE(box.defaultButton, QMessageBox::Ok);
    QCOMPARE(box.owner, &window);
}

void ErrorReportTest::dropsASilentAbortWithoutABox()
{
    ErrorBoxes boxes;
    bool ran = false;

    window::runReportingErrors(nullptr, [&] {
        ran = true;
        throw window::SilentAbort();
    });
    // The wait gives a box that was queued, not shown at once, time to appear before the check.
    QTest::qWait(20);

    QVERIFY(ran);
    QVERIFY(boxes.seen().isEmpty());
}

QTEST_MAIN(ErrorReportTest)
#include "tst_error_report.moc"
