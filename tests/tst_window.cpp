// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/tform2.h"
#include "window/unit2.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using Unit2::TForm2;

namespace {

// A control's box in field coordinates: the window's client area.
QRect fieldBox(const TForm2 &window, const char *name)
{
    // Searches every descendant of the window by object name, not only its direct children.
    const auto *control = window.findChild<QWidget *>(QLatin1StringView(name));
    // mapTo adds up the offsets of every parent between the control and the window, so a control
    // nested inside a panel still gets client-area coordinates.
    return QRect(control->mapTo(&window, QPoint(0, 0)), control->size());
}

// How the window shows `button`: a plain push button with its caption, state and palette, drawn
// as one picture at `opacity` over what lies behind the button.
QImage buttonAsShown(TForm2 &window, QPushButton *button, qreal opacity)
{
    // A fresh button with no parent is never shown on screen; it only supplies the look of a plain
    // button with the same caption, enabled state, palette and size.
    QPushButton plain(button->text());
    plain.setEnabled(button->isEnabled());
    plain.setPalette(button->palette());
    plain.resize(button->size());
    QPixmap face(button->size());
    face.fill(Qt::transparent);
    // Only DrawChildren is passed, leaving out DrawWindowBackground, so the pixmap stays
    // transparent wherever the button paints nothing and the real background can show there.
    plain.render(&face, {}, {}, QWidget::DrawChildren);

    const QRect box = fieldBox(window, qPrintable(button->objectName()));
    // Hiding the button lets the grab capture only what lies behind it; showing it again restores
    // the window before the picture is composed.
    button->hide();
    QImage shown = window.grab(box).toImage();
    button->show();
    QPainter painter(&shown);
    painter.setOpacity(opacity);
    // The face is drawn in one call at the given opacity, so caption pixels have already replaced
    // face pixels before the fade and the face cannot show through the caption.
    painter.drawPixmap(0, 0, face);
    return shown;
}

// The largest difference in any colour channel between two pictures of the same size.
int largestDifference(const QImage &one, const QImage &other)
{
    // Only red, green and blue are compared and alpha is ignored; `other` must be at least as
    // large as `one`.
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QColor a = one.pixelColor(x, y);
            const QColor b = other.pixelColor(x, y);
            largest = std::max({largest, std::abs(a.red() - b.red()),
                                std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        }
    }
    return largest;
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void placesEveryControlInItsBox_data();
    void placesEveryControlInItsBox();
    void rowsFollowTheClientWidthAndNothingElseMoves_data();
    void rowsFollowTheClientWidthAndNothingElseMoves();
    void startsWithOnlyConEnabledAndTheShellHidden();
    void fadesButtonsWhileDisabled();
    void tabMovesThroughTheEnabledControlsAndWraps();
    void stacksInCreationOrder();
    void textBoxesKeepAnyTextButLineBreaks_data();
    void textBoxesKeepAnyTextButLineBreaks();
    void closingStopsBothTimers();
};

// Each row names a control by object name and gives its box at the window's default size; the
// boxes in a row sit edge to edge, for example 65 + 129 = 194 for where Button2 begins.
void WindowTest::placesEveryControlInItsBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");

    QTest::newRow("first row") << "Panel1" << QRect(0, 0, 380, 60);
    QTest::newRow("con") << "Button3" << QRect(0, 0, 65, 60);
    QTest::newRow("address") << "Edit1" << QRect(65, 0, 129, 60);
    QTest::newRow("start") << "Button2" << QRect(194, 0, 64, 60);
    QTest::newRow("second row") << "Panel2" << QRect(0, 60, 380, 70);
    QTest::newRow("player number") << "Edit2" << QRect(0, 60, 41, 70);
    QTest::newRow("dial") << "ArcDial1" << QRect(41, 60, 70, 70);
    QTest::newRow("gun") << "Button4" << QRect(111, 60, 73, 70);
    QTest::newRow("stop") << "Button1" << QRect(184, 60, 89, 70);
}

void WindowTest::placesEveryControlInItsBox()
{
    QFETCH(QString, name);
    QFETCH(QRect, box);
    // The window is never shown, so the layout must already be final once construction ends.
    TForm2 window;

    QCOMPARE(fieldBox(window, qPrintable(name)), box);
}

void WindowTest::rowsFollowTheClientWidthAndNothingElseMoves_data()
{
    QTest::addColumn<int>("width");

    QTest::newRow("wider") << 600;
    // The second row's controls end at x 273, so at 200 the panel is narrower than its contents,
    // yet Button1 keeps its box.
    QTest::newRow("narrower than the second row") << 200;
}

void WindowTest::rowsFollowTheClientWidthAndNothingElseMoves()
{
    QFETCH(int, width);
    TForm2 window;
    window.show();
    // The resize is applied only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.resize(width, 300);
    // The window system may apply the new size later, so QTRY_COMPARE keeps polling until the
    // width arrives.
    QTRY_COMPARE(window.width(), width);

    QCOMPARE(fieldBox(window, "Panel1"), QRect(0, 0, width, 60));
    QCOMPARE(fieldBox(window, "Panel2"), QRect(0, 60, width, 70));
    QCOMPARE(fieldBox(window, "Button2"), QRect(194, 0, 64, 60));
    QCOMPARE(fieldBox(window, "Button1"), QRect(184, 60, 89, 70));
    // Image1 keeps its place in float coordinates, compared exactly.
    QCOMPARE(window.Image1->Position().x, 48.0f);
    QCOMPARE(window.Image1->Position().y, 256.0f);
}

void WindowTest::startsWithOnlyConEnabledAndTheShellHidden()
{
    // Unit2's globals outlive every window, so this one is set before the window is built and the
    // checks below see only what this construction leaves.
    Unit2::u = 0;
    TForm2 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The constructor records the window in the global Form2.
    QCOMPARE(Unit2::Form2, &window);
    QCOMPARE(window.windowTitle(), "Клиент");
    QCOMPARE(window.size(), QSize(380, 480));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(Unit2::s, 10);
    QCOMPARE(Unit2::v, 30);

    QCOMPARE(window.Button3->text(), "con");
    QCOMPARE(window.Button2->text(), "start");
    QCOMPARE(window.Button4->text(), "gun");
    QCOMPARE(window.Button1->text(), "stop");
    QVERIFY(window.Button3->isEnabled());
    QVERIFY(!window.Button2->isEnabled());
    QVERIFY(!window.Button4->isEnabled());
    QVERIFY(!window.Button1->isEnabled());

    QCOMPARE(window.Edit1->text(), "192.168.0.100");
    QCOMPARE(window.Edit2->text(), "1");
    QCOMPARE(window.ArcDial1->value(), 0.0f);
    QCOMPARE(window.Image1->RotationAngle(), 0.0f);
    QVERIFY(window.Image1->isVisible());
    // The shell is hidden at first but already has its starting position.
    QVERIFY(!window.Ellipse1->isVisible());
    QCOMPARE(window.Ellipse1->Position().x, 96.0f);
    QCOMPARE(window.Ellipse1->Position().y, 216.0f);
    QVERIFY(!window.Timer1->isEnabled());
    QVERIFY(!window.Timer2->isEnabled());
}

void WindowTest::fadesButtonsWhileDisabled()
{
    TForm2 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Counts every clicked emission from Button2, so a swallowed click shows as no change.
    QSignalSpy clicks(window.Button2, &QPushButton::clicked);
    // Converting to RGB32 drops alpha, so only the colours that end up on screen are compared.
    const auto shown = [&] {
        return window.grab(fieldBox(window, "Button2"))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // Rounding in the blend may leave a channel one step off.
    constexpr int kBlendRounding = 1;

    // The whole button as one picture at 0.6 of its opacity: its caption does not show the
    // button's face through it.
    QVERIFY(largestDifference(shown(), buttonAsShown(window, window.Button2, 0.6)) <=
            kBlendRounding);
    // The fully opaque picture must differ by more than rounding, which proves the fade can
    // actually be seen.
    QVERIFY(largestDifference(shown(), buttonAsShown(window, window.Button2, 1.0)) >
            kBlendRounding);
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    // A disabled button ignores the click.
    QCOMPARE(clicks.count(), 0);

    window.Button2->setEnabled(true);
    // Once enabled, the button matches the unfaded picture.
    QVERIFY(largestDifference(shown(), buttonAsShown(window, window.Button2, 1.0)) <=
            kBlendRounding);
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

void WindowTest::tabMovesThroughTheEnabledControlsAndWraps()
{
    TForm2 window;
    window.show();
    // Keyboard focus needs an active window, not merely an exposed one.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Each run restarts from Edit1 and records which control holds focus after each press; every
    // key goes to whatever control has focus at that moment.
    const auto focusAfterTabs = [&](Qt::KeyboardModifiers modifiers, int presses) {
        window.Edit1->setFocus();
        QStringList visited;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            visited.append(QApplication::focusWidget()->objectName());
        }
        return visited;
    };

    // Disabled buttons are skipped: from Edit1 only Button3 and Edit2 are reached before wrapping
    // back to Edit1.
    QCOMPARE(focusAfterTabs(Qt::NoModifier, 3), QStringList({"Button3", "Edit2", "Edit1"}));

    window.Button1->setEnabled(true);
    window.Button2->setEnabled(true);
    window.Button4->setEnabled(true);
    // With every button enabled, the cycle follows this fixed order rather than left to right on
    // screen.
    QCOMPARE(focusAfterTabs(Qt::NoModifier, 6),
             QStringList({"Button2", "Button3", "Button1", "Button4", "Edit2", "Edit1"}));
    // Shift+Tab walks the same cycle in reverse.
    QCOMPARE(focusAfterTabs(Qt::ShiftModifier, 6),
             QStringList({"Edit2", "Button4", "Button1", "Button3", "Button2", "Edit1"}));
}

void WindowTest::stacksInCreationOrder()
{
    TForm2 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Driven into the first row, the tank covers the address box.
    window.Image1->setPosition({100, 10});
    // The point lies inside Edit1's box and inside the tank; childAt returns the topmost control
    // there.
    QCOMPARE(window.childAt(115, 25), window.Image1);
    // In the second row it is hidden behind the row's controls.
    window.Image1->setPosition({120, 70});
    // The tank also covers this point, inside Button4's box, but Button4 is the control on top.
    QCOMPARE(window.childAt(135, 85), window.Button4);
    // The shell covers everything.
    window.Ellipse1->show();
    window.Ellipse1->setPosition({130, 80});
    // Placed above Button4 and the tank, the shell is the topmost control at the point.
    QCOMPARE(window.childAt(135, 88), window.Ellipse1);
}

void WindowTest::textBoxesKeepAnyTextButLineBreaks_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");

    QTest::newRow("letters and spaces") << " Player one; "
                                        << " Player one; ";
    // Every carriage return and line feed is dropped and the rest is joined: "12" + "3" gives
    // "123".
    QTest::newRow("line breaks") << "12\r\n3\n\r"
                                 << "123";
    // 40000 characters is beyond QLineEdit's default maxLength of 32767, so both boxes must accept
    // longer text.
    QTest::newRow("longer than Qt's default limit") << QString(40000, '7') << QString(40000, '7');
}

void WindowTest::textBoxesKeepAnyTextButLineBreaks()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    TForm2 window;

    // Cast to the common base so both boxes fit in one initializer list.
    for (QLineEdit *box :
         {static_cast<QLineEdit *>(window.Edit1), static_cast<QLineEdit *>(window.Edit2)}) {
        box->clear();
        // insert puts the text at the cursor, the same way a paste does.
        box->insert(pasted);
        QCOMPARE(box->text(), kept);
        QVERIFY(box->inputMethodHints() & Qt::ImhPreferNumbers);
    }

    // Typing goes the same way, with the cursor where the user left it.
    window.Edit2->setText("ab");
    // The cursor sits between "a" and "b".
    window.Edit2->setCursorPosition(1);
    QTest::keyClicks(window.Edit2, "x");
    // Return neither adds a character nor clears the box.
    QTest::keyClick(window.Edit2, Qt::Key_Return);
    QCOMPARE(window.Edit2->text(), "axb");
    // The cursor stays just after the inserted x, at 2.
    QCOMPARE(window.Edit2->cursorPosition(), 2);
}

void WindowTest::closingStopsBothTimers()
{
    TForm2 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both timers are started by hand so that closing has something to stop.
    window.Timer1->setEnabled(true);
    window.Timer2->setEnabled(true);

    // close() returns true only when the close is accepted.
    QVERIFY(window.close());

    QVERIFY(!window.Timer1->isEnabled());
    QVERIFY(!window.Timer2->isEnabled());
}

// QTEST_MAIN builds main, which runs every private slot as a test; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(WindowTest)
#include "tst_window.moc"
