// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// make bench: measures the client against references run on the same machine in the same run,
// and prints one table. Talks only to loopback servers of its own, on ports the system picks.
#include "child_process.h"
#include "launch_rows.h"
#include "machine.h"
#include "report_rows.h"
#include "table.h"
#include "window_rows.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// A private X display for the windows. Xvfb picks a free display number itself and tells it
// once it is ready, so that runs beside other X servers on the machine cannot collide.
bench::ChildProcess startDisplay()
{
    bench::ChildProcess server(
        {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
        bench::ChildProcess::Output::Capture);
    const std::string number = server.readLine();
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return server;
}

void note(const char *text)
{
    std::fprintf(stderr, "tank-bench: %s\n", text);
}

} // namespace

int main()
{
    // Every window runs on the private display, whatever the caller's setting.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    try {
        bench::ChildProcess display = startDisplay();
        const std::time_t now = std::time(nullptr);
        char date[64];
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
        const std::string loadAtStart = bench::loadAverage();

        note("rows 1 and 2: report numbers and report lines");
        std::vector<bench::Row> rows = bench::reportNumberRows();
        rows.push_back(bench::oneReportRow());
        note("rows 3 and 5: the window with both timers for 30 s, then 1000 driven ticks");
        const bench::WindowRows window = bench::windowRows();
        rows.insert(rows.end(), window.ticks.begin(), window.ticks.end());
        note("rows 4: launching tank-client and a bare window");
        const std::vector<bench::Row> launches = bench::launchRows();
        rows.insert(rows.end(), launches.begin(), launches.end());
        rows.insert(rows.end(), window.idle.begin(), window.idle.end());

        std::printf(
            "\ntank-client benchmarks, %s, %ld cores (%s), load average %s at the start\n\n", date,
            sysconf(_SC_NPROCESSORS_ONLN), bench::processorModel().c_str(), loadAtStart.c_str());
        bench::printTable(rows);
        std::fputs("\n"
                   "Rows 3 and 5: TForm2 in bench-window-ticks on the bench's own Xvfb, against\n"
                   "a loopback server of the bench; times are when the server reads each line.\n"
                   "The shell is re-fired every third flight tick, before it can pass an edge,\n"
                   "so the flight timer keeps its first schedule. Row 4: shown is the X\n"
                   "server's MapNotify for a top-level window of the launched process, seen the\n"
                   "same way for both programs.\n",
                   stdout);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tank-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
