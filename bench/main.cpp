// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// make bench: measures the client against references run on the same machine in the same run,
// and prints one table. Talks only to loopback servers of its own, on ports the system picks.
#include "rows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// A private X display for the windows. Xvfb picks a free display number itself and tells it
// once it is ready, so that runs beside other X servers on the machine cannot collide.
class Display {
public:
    Display()
    {
        server_.start("Xvfb",
                      {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!server_.waitForReadyRead(10000))
            throw std::runtime_error("Xvfb did not start");
        qputenv("DISPLAY", ":" + server_.readLine().trimmed());
    }
    // Ended with SIGTERM rather than QProcess's SIGKILL, so that it removes its socket and lock.
    ~Display()
    {
        server_.terminate();
        server_.waitForFinished();
    }

private:
    QProcess server_;
};

QString procLine(const char *path, const QString &pattern)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QRegularExpression(pattern, QRegularExpression::MultilineOption)
        .match(QString::fromLatin1(file.readAll()))
        .captured(1);
}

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
    // Every window runs on the private display, whatever the caller's setting.
    qputenv("QT_QPA_PLATFORM", "xcb");
    try {
        const Display display;
        const QString date = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm 'UTC'");
        // The 1-minute load average: other work on the machine shows in every row.
        const QString load = procLine("/proc/loadavg", R"(^(\S+))");

        note("rows 1 and 2: report numbers and report lines");
        std::vector<bench::Row> rows = bench::reportRows();
        note("rows 3 and 5: the window with both timers running, then driven ticks");
        for (bench::Row &row : bench::windowRows())
            rows.push_back(std::move(row));
        note("rows 4: launching tank-client and its two peers");
        for (bench::Row &row : bench::launchRows())
            rows.push_back(std::move(row));
        // In the order of the rows' numbers, which start their names.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const bench::Row &a, const bench::Row &b) { return a.name < b.name; });

        std::printf("\ntank-client benchmarks, %s, %d cores (%s), load average %s at the start\n\n",
                    qPrintable(date), QThread::idealThreadCount(),
                    qPrintable(procLine("/proc/cpuinfo", R"(^model name\s*: (.*)$)")),
                    qPrintable(load));
        bench::printTable(rows);
        std::fputs("\n"
                   "Rows 3 and 5: TForm2 in bench-window-ticks on the bench's own Xvfb, against\n"
                   "a loopback server of the bench; times are when the server reads each line.\n"
                   "The shell is re-fired before it can pass an edge, so the flight timer keeps\n"
                   "its first schedule. Row 4: shown is the X server's MapNotify for the\n"
                   "launched program's top-level window, seen the same way for every program;\n"
                   "the stock-widgets window is the client's window at start built from\n"
                   "QPushButton, QLineEdit, QDial and a QLabel.\n",
                   stdout);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tank-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
