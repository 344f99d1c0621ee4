// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window_fixture.h"

#include "client_end.h"
#include "window/unit2.h"

#include <QElapsedTimer>
#include <QtTest>

namespace support {

ShownWindow::ShownWindow()
{
    Unit2::u = 0;
    show();
    // A QVERIFY here would only leave the constructor, and the test would go on with a window
    // that takes no input.
    if (!QTest::qWaitForWindowExposed(this))
        qFatal("the control window was not exposed in time");
}

QPoint ShownWindow::dialCentre() const
{
    return ArcDial1->mapTo(this, QRectF(ArcDial1->rect()).center()).toPoint();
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

void ShownWindow::dragDial(QPoint offset)
{
    // Pressed on the dial away from every target, so that the move to the target is a real move.
    press(dialCentre() + QPoint(3, -25));
    moveTo(dialCentre() + offset);
    release(dialCentre() + offset);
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
    const ClientEnd client(peer);
    peer.reset();
    client.waitForReset();
}

void ConnectedWindow::loseTheConnection(ConnectionLoss how)
{
    if (how == ConnectionLoss::ResetByTheServer) {
        resetByTheServer();
        return;
    }
    RefusingPort refusing;
    const ClientEnd client(peer);
    peer.close();
    client.waitForClose();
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

QByteArray ConnectedWindow::receivedLineWhileRunning(std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray line;
    while (!line.endsWith('\n') && clock.elapsed() < timeout.count()) {
        QTest::qWait(10);
        line += receivedLine(std::chrono::milliseconds(0));
    }
    return line;
}

} // namespace support
