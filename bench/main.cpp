// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// make bench: measures the client against references run on the same machine in the same run,
// and prints one table. Talks only to loopback servers of its own, on ports the system picks.
#include "machine.h"
#include "private_display.h"
#include "rows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <clocale>
#include <cstdio>
#include <exception>

using support::PrivateDisplay;

namespace {

void note(const char *text)
{
    std::fprintf(stderr, "tank-bench: %s\n", text);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // The table's numbers in one form, whatever the user's settings that Qt has put in place.
    std::setlocale(LC_NUMERIC, "C");
    try {
        const PrivateDisplay display;
        const QString date = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm 'UTC'");
        const std::string loadAtStart = bench::loadAverage();

        note("report numbers and report lines");
        std::vector<bench::Row> rows = bench::reportRows();
        note("the window with both timers running, then driven ticks");
        for (bench::Row &row : bench::windowRows())
            rows.push_back(std::move(row));
        note("launching tank-client and its two peers");
        for (bench::Row &row : bench::launchRows())
            rows.push_back(std::move(row));
        note("the field's scoreboard after a flood of leavers");
        for (bench::Row &row : bench::gameRows())
            rows.push_back(std::move(row));

        std::printf("\ntank-client benchmarks, %s, %d cores (%s), load average %s at the start\n\n",
                    qPrintable(date), QThread::idealThreadCount(), bench::processorModel().c_str(),
                    loadAtStart.c_str());
        bench::printTable(rows);
        std::fputs("\n"
                   "Timers, client CPU and RSS: TForm2 in bench-window-ticks on the bench's own\n"
                   "Xvfb, against a loopback server of the bench; times are when the server\n"
                   "reads each line. The shell is re-fired before it can pass an edge, so the\n"
                   "flight timer keeps its first schedule. Start-up: shown is the X server's\n"
                   "MapNotify for the launched program's top-level window, seen the same way for\n"
                   "every program; the stock-widgets window is the client's window at start\n"
                   "built from QPushButton, QLineEdit, QDial and a QLabel.\n",
                   stdout);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tank-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
