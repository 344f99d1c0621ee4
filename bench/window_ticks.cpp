// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The client's window in its own process for the tick rows: connects to the driver's loopback
// port, runs both timers for 30 real ticks, then drives 1000 ticks of each directly. Prints its
// own CPU time and resident memory, one "name value" a line.
#include "window/tform2.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int kRealTicks = 30;
constexpr int kDrivenTicks = 1000;
// A leak grows steadily; a cache that fills once does not, so the middle reading tells which.
constexpr int kEarlyDrivenTicks = 10;
constexpr int kMiddleDrivenTicks = kDrivenTicks / 2;
// Driving upwards from here, the tank stays inside for 30 ticks; a shell fired upwards from it
// and re-fired every third flight tick never passes an edge, so the flight timer keeps running
// on its first schedule.
constexpr core::FieldPoint kTankStart{190, 400};
constexpr int kFlightTicksPerShot = 3;
// 30 ticks take 30 s; a phase still running long after that has failed.
constexpr auto kRealPhaseLimit = std::chrono::seconds(45);
// The first paint and whatever Qt does just after showing are start-up, not the running window.
constexpr auto kSettleTime = std::chrono::seconds(1);

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long residentKib()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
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
    window.IdTCPClient1.setPort(static_cast<std::uint16_t>(std::stoi(argv[1])));
    // The buttons' handlers are called directly: a click would also repaint the button, which is
    // no cost of the running window.
    window.Button3Click();

    int driveTicks = 0;
    int flightTicks = 0;
    double cpuAtStart = 0;
    double cpuInRealPhase = 0;
    std::chrono::steady_clock::time_point wallAtStart;
    std::chrono::duration<double> wallInRealPhase{};
    QTimer realPhaseLimit;
    realPhaseLimit.setSingleShot(true);
    const auto stopAfterRealTicks = [&] {
        if (driveTicks != kRealTicks || flightTicks != kRealTicks)
            return;
        cpuInRealPhase = cpuSeconds() - cpuAtStart;
        wallInRealPhase = std::chrono::steady_clock::now() - wallAtStart;
        window.Button1Click();
        window.Timer2->setEnabled(false);
        realPhaseLimit.stop();
        application.quit();
    };
    // Connected after the window's own tick handlers, so these run after each tick's report.
    QObject::connect(window.Timer1, &controls::PeriodicTimer::tick, &window, [&] {
        ++driveTicks;
        stopAfterRealTicks();
    });
    QObject::connect(window.Timer2, &controls::PeriodicTimer::tick, &window, [&] {
        if (++flightTicks % kFlightTicksPerShot == 0)
            window.Button4Click();
        stopAfterRealTicks();
    });
    QObject::connect(&realPhaseLimit, &QTimer::timeout, &window, [&] {
        std::fputs("bench-window-ticks: the timers did not tick 30 times\n", stderr);
        application.exit(1);
    });

    // Marks the start for the server: both timers start right after this line.
    window.IdTCPClient1.writeLine(u"timers on");
    cpuAtStart = cpuSeconds();
    wallAtStart = std::chrono::steady_clock::now();
    window.Button2Click();
    window.Button4Click();
    realPhaseLimit.start(kRealPhaseLimit);
    if (application.exec() != 0)
        return 1;

    long residentEarly = 0;
    long residentMiddle = 0;
    for (int tick = 1; tick <= kDrivenTicks; ++tick) {
        if (tick % kRealTicks == 1)
            window.Image1->setPosition(kTankStart);
        emit window.Timer1->tick();
        emit window.Timer2->tick();
        // A re-fire starts the flight timer again; only the driven ticks may run here.
        window.Timer2->setEnabled(false);
        QCoreApplication::processEvents();
        if (tick == kEarlyDrivenTicks)
            residentEarly = residentKib();
        if (tick == kMiddleDrivenTicks)
            residentMiddle = residentKib();
    }
    const long residentLate = residentKib();

    std::printf("cpu_seconds %.6f\nwall_seconds %.6f\nrss_after_10_kib %ld\nrss_after_500_kib %ld\n"
                "rss_after_1000_kib %ld\n",
                cpuInRealPhase, wallInRealPhase.count(), residentEarly, residentMiddle,
                residentLate);
    return 0;
}
