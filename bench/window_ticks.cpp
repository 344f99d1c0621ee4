// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The client's window in its own process for the tick rows: connects to the driver's loopback
// port, runs both timers for the real ticks, then drives more ticks of each directly. Prints its
// own CPU time and resident memory, one "name value" a line.
#include "process_status.h"
#include "tick_plan.h"
#include "window/tform2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

using namespace bench;

// Driving upwards from here, the tank stays inside for the real ticks; a shell fired upwards
// from it and re-fired every third flight tick never passes an edge, so the flight timer keeps
// running on its first schedule.
constexpr core::FieldPoint kTankStart{190, 400};
constexpr int kFlightTicksPerShot = 3;
// The first paint and whatever Qt does just after showing are start-up, not the running window.
constexpr auto kSettleTime = std::chrono::seconds(1);

// User and system time of every thread of the process.
double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: bench-window-ticks LOOPBACK-PORT\n", stderr);
        return 2;
    }
    Unit2::TForm2 window;
    window.show();
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QTimer::singleShot(kSettleTime, &application, &QCoreApplication::quit);
    application.exec();

    window.Image1->setPosition(kTankStart);
    window.Edit1->setText(QStringLiteral("127.0.0.1"));
    window.IdTCPClient1.setPort(std::uint16_t(QByteArray(argv[1]).toUShort()));
    // The buttons' handlers are called directly: a click would also repaint the button, which is
    // no cost of the running window.
    window.Button3Click();

    int driveTicks = 0;
    int flightTicks = 0;
    double cpuInRealPhase = 0;
    QElapsedTimer wall;
    qint64 wallInRealPhase = 0;
    const auto stopAfterRealTicks = [&] {
        if (driveTicks != kRealTicks || flightTicks != kRealTicks)
            return;
        cpuInRealPhase += cpuSeconds();
        wallInRealPhase = wall.nsecsElapsed();
        window.Button1Click();
        window.Timer2->setEnabled(false);
        application.quit();
    };
    // Connected after the window's own tick handlers, so these run after each tick's report.
    QObject::connect(window.Timer1, &window::PeriodicTimer::tick, &window, [&] {
        ++driveTicks;
        stopAfterRealTicks();
    });
    QObject::connect(window.Timer2, &window::PeriodicTimer::tick, &window, [&] {
        if (++flightTicks % kFlightTicksPerShot == 0)
            window.Button4Click();
        stopAfterRealTicks();
    });

    // Marks the start for the server: both timers start right after this line.
    window.IdTCPClient1.writeLine(u"timers on");
    cpuInRealPhase = -cpuSeconds();
    wall.start();
    window.Button2Click();
    window.Button4Click();
    // The driver ends this program if the timers stop short of the real ticks.
    application.exec();

    double residentEarly = 0;
    double residentMiddle = 0;
    for (int tick = 1; tick <= kDrivenTicks; ++tick) {
        if (tick % kRealTicks == 1)
            window.Image1->setPosition(kTankStart);
        emit window.Timer1->tick();
        emit window.Timer2->tick();
        // A re-fire starts the flight timer again; only the driven ticks may run here.
        window.Timer2->setEnabled(false);
        QCoreApplication::processEvents();
        if (tick == kEarlyDrivenTicks)
            residentEarly = double(support::residentKiB(getpid()));
        if (tick == kMiddleDrivenTicks)
            residentMiddle = double(support::residentKiB(getpid()));
    }
    // In the form the driver reads, whatever the user's settings that Qt has put in place.
    std::setlocale(LC_NUMERIC, "C");
    std::printf(kHarnessFigures, cpuInRealPhase, double(wallInRealPhase) / 1e9, residentEarly,
                residentMiddle, double(support::residentKiB(getpid())));
    return 0;
}
