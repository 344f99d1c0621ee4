// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window_fixture.h"

#include <QAccessible>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using support::ShownWindow;

namespace {

// The accessible object of a control as a screen reader finds it: by walking down from the
// window, not by asking for the control directly.
QAccessibleInterface *foundFromTheWindow(QAccessibleInterface *from, const QObject *control)
{
    if (from->object() == control)
        return from;
    for (int i = 0; i < from->childCount(); ++i)
        if (QAccessibleInterface *found = foundFromTheWindow(from->child(i), control))
            return found;
    return nullptr;
}

// The values that the dial announced, as assistive technology hears of them.
QList<QVariant> announcedValues;
const QObject *announcedBy = nullptr;

void noteAnnouncement(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::ValueChanged)
        return;
    announcedBy = event->object();
    announcedValues.append(static_cast<QAccessibleValueChangeEvent *>(event)->value());
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void namesEveryControl_data();
    void namesEveryControl();
    void dialGivesAndAnnouncesItsHeading_data();
    void dialGivesAndAnnouncesItsHeading();
};

void AccessibilityTest::initTestCase()
{
    // In place of a screen reader: Qt hands every accessibility event to this handler, once its
    // platform accessibility is active, as a screen reader would make it. Only Qt's platform
    // layer can do that without one.
    QAccessible::installUpdateHandler(noteAnnouncement);
    QPlatformAccessibility *platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void AccessibilityTest::namesEveryControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("con") << "Button3" << QAccessible::PushButton << "con";
    QTest::newRow("address box") << "Edit1" << QAccessible::EditableText << "Game server address";
    QTest::newRow("start") << "Button2" << QAccessible::PushButton << "start";
    QTest::newRow("player-number box") << "Edit2" << QAccessible::EditableText << "Player number";
    QTest::newRow("heading dial") << "ArcDial1" << QAccessible::Dial << "Heading";
    QTest::newRow("gun") << "Button4" << QAccessible::PushButton << "gun";
    QTest::newRow("stop") << "Button1" << QAccessible::PushButton << "stop";
    QTest::newRow("tank picture") << "Image1" << QAccessible::Graphic << "Tank";
}

void AccessibilityTest::namesEveryControl()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    ShownWindow window;
    QAccessibleInterface *found = foundFromTheWindow(QAccessible::queryAccessibleInterface(&window),
                                                     window.findChild<QWidget *>(control));
    QVERIFY(found);
    QCOMPARE(found->role(), role);
    QCOMPARE(found->text(QAccessible::Name), name);
    QVERIFY(!found->text(QAccessible::Description).isEmpty());
}

void AccessibilityTest::dialGivesAndAnnouncesItsHeading_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<double>("heading");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("right") << QPoint(30, 0) << 90.0 << "90 degrees";
    QTest::newRow("down") << QPoint(0, 30) << 180.0 << "180 degrees";
    QTest::newRow("left") << QPoint(-30, 0) << 270.0 << "270 degrees";
    // Read as a whole number, a heading just short of 360 is 0.
    QTest::newRow("up, a hair to the left") << QPoint(-1, -120) << 359.522538 << "0 degrees";
}

void AccessibilityTest::dialGivesAndAnnouncesItsHeading()
{
    QFETCH(QPoint, offset);
    QFETCH(double, heading);
    QFETCH(QString, spoken);

    ShownWindow window;
    QAccessibleInterface *dial = QAccessible::queryAccessibleInterface(window.ArcDial1);
    QAccessibleValueInterface *value = dial->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toDouble(), 0.0);
    QCOMPARE(value->minimumValue().toDouble(), 0.0);
    QCOMPARE(value->maximumValue().toDouble(), 360.0);

    announcedValues.clear();
    window.dragDial(offset);
    QVERIFY(qAbs(value->currentValue().toDouble() - heading) < 1e-5);
    QCOMPARE(dial->text(QAccessible::Value), spoken);
    QCOMPARE(announcedBy, window.ArcDial1);
    QVERIFY(!announcedValues.isEmpty());
    QCOMPARE(announcedValues.last(), value->currentValue());
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
