// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window_fixture.h"

#include "window/unit2.h"

#include <QtTest>
#include <thread>

ShownWindow::ShownWindow()
{
    Unit2::u = 0;
    show();
    QVERIFY(QTest::qWaitForWindowExposed(this));
}

void ShownWindow::press(QPoint at, Qt::MouseButton button)
{
    QTest::mousePress(windowHandle(), button, {}, at);
}

void ShownWindow::moveTo(QPoint at)
{
    QTest::mouseMove(windowHandle(), at);
}

void ShownWindow::release(QPoint at, Qt::MouseButton button)
{
    QTest::mouseRelease(windowHandle(), button, {}, at);
}

void ShownWindow::dragDial(QPoint to)
{
    // Pressed on the dial away from every target, so that the move to the target is a real move.
    press(kDialCentre + QPoint(3, -25));
    moveTo(to);
    release(to);
}

ConnectedWindow::ConnectedWindow()
{
    Edit1->setText("127.0.0.1");
    IdTCPClient1.setPort(server.port());
    QTest::mouseClick(Button3, Qt::LeftButton);
    peer = server.accept();
}

void ConnectedWindow::resetByTheServer()
{
    peer.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // lets the RST reach the client
}

void ConnectedWindow::loseTheConnectionToARefusedReconnect()
{
    RefusingPort refusing;
    peer.close();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // lets the FIN reach the client
    IdTCPClient1.setPort(refusing.port());
    QTest::mouseClick(Button3, Qt::LeftButton);
}

QByteArray ConnectedWindow::received(qsizetype count, std::chrono::milliseconds timeout)
{
    return QByteArray::fromStdString(peer.read(static_cast<std::size_t>(count), timeout));
}

QByteArray ConnectedWindow::receivedLine(std::chrono::milliseconds timeout)
{
    return QByteArray::fromStdString(peer.readLine(timeout));
}
