// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The replay of a long game, measured for make bench-scale: writes a one-hour game of 100 of
// tank-swarm's players as tank-field logs it, reads it line by line, loads it as tank-field
// --replay does, and seeks in the window; then loads games of many connections that report once,
// each beside reading it line by line, whose loading grows as the log does. Prints "name value"
// lines for the driver.
#include "field/field_window.h"
#include "process_status.h"
#include "referee/game_keeper.h"
#include "replay/replay.h"
#include "swarm_game_log.h"
#include "views/game_refresh.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using support::writeSwarmGameLog;
using support::WrittenLog;

namespace {

constexpr std::uint32_t kPlayers = 100;
constexpr std::chrono::seconds kLength{3600};
constexpr int kReads = 3;
constexpr int kSeeks = 20;
// Longer than the window's refresh interval, so that each seek is shown at once.
constexpr unsigned long kBetweenSeeksMs = 50;

double millisecondsOf(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void print(const char *name, double value)
{
    std::printf("%s %.3f\n", name, value);
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The median time of reading the file line by line and nothing more, and its lines.
std::pair<double, std::size_t> readLineByLine(const std::string &path)
{
    std::vector<double> reads;
    std::size_t lines = 0;
    for (int read = 0; read < kReads; ++read) {
        QElapsedTimer timer;
        timer.start();
        std::ifstream file(path);
        lines = 0;
        for (std::string line; std::getline(file, line);)
            ++lines;
        reads.push_back(millisecondsOf(timer));
    }
    return {median(reads), lines};
}

// A game that `connections` join, one a millisecond, each to send one report and stay: as
// tank-field logs it.
void writeManyConnections(const std::string &path, std::uint32_t connections)
{
    std::FILE *out = std::fopen(path.c_str(), "w");
    {
        WrittenLog written(fileno(out));
        referee::GameKeeper keeper(written.log(), std::chrono::seconds(60));
        keeper.printStart();
        for (std::uint32_t i = 0; i < connections; ++i) {
            ++written.reading;
            const std::string peer = "10." + std::to_string(i >> 16 & 255) + '.' +
                                     std::to_string(i >> 8 & 255) + '.' + std::to_string(i & 255) +
                                     ":40000";
            keeper.clientConnected(i + 1, peer, -1);
            // Player "pN" at X 333 to 339: a tank's report that reads one way only.
            std::string report = "p";
            report += std::to_string(i % 100 + 1);
            report += "x0";
            report += std::to_string(333 + i % 7);
            report += ".0 ";
            report += std::to_string(100 + i % 300);
            report += ".0;0.0";
            keeper.lineReceived(i + 1, peer, {report, false});
        }
    }
    std::fclose(out);
}

// What the window shows, brought up to date and drawn.
void show(views::GameRefresh &refresh, field::FieldWindow &window)
{
    refresh.request();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    window.grab();
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("hour.log").toStdString();
    {
        std::FILE *out = std::fopen(path.c_str(), "w");
        WrittenLog written(fileno(out));
        writeSwarmGameLog(written, {kPlayers, kLength});
        std::fclose(out);
    }

    // The peer: the same file, read line by line and nothing more.
    const auto [read, lines] = readLineByLine(path);
    print("lines", double(lines));
    print("log_mib", double(QFileInfo(QString::fromStdString(path)).size()) / (1 << 20));
    print("read_ms", read);

    const long residentBefore = support::residentKiB(getpid());
    QElapsedTimer loading;
    loading.start();
    replay::Replay replay(path);
    while (replay.loadSome(20000)) {
    }
    print("load_ms", millisecondsOf(loading));
    print("loaded_mib", double(support::residentKiB(getpid()) - residentBefore) / 1024);
    print("differences", double(replay.differences().size()));

    QApplication application(argc, argv);
    views::GameRefresh refresh(replay.keeper());
    field::FieldWindow window(replay.keeper(), refresh, {}, {});
    window.show();
    show(refresh, window);
    std::mt19937_64 random(1);
    std::uniform_int_distribution<game_log::Milliseconds> moment(replay.startsAt(),
                                                                 replay.endsAt());
    std::vector<double> seeks;
    std::vector<double> draws;
    for (int seek = 0; seek < kSeeks; ++seek) {
        const game_log::Milliseconds at = moment(random);
        QThread::msleep(kBetweenSeeksMs);
        QElapsedTimer timer;
        timer.start();
        replay.seek(at);
        show(refresh, window);
        seeks.push_back(millisecondsOf(timer));

        // The same field drawn again, without a seek.
        QThread::msleep(kBetweenSeeksMs);
        timer.start();
        show(refresh, window);
        draws.push_back(millisecondsOf(timer));
    }
    print("seek_median_ms", median(seeks));
    print("seek_max_ms", *std::max_element(seeks.begin(), seeks.end()));
    print("draw_median_ms", median(draws));

    for (const std::uint32_t connections : {10'000u, 40'000u}) {
        const std::string many = folder.filePath("many.log").toStdString();
        writeManyConnections(many, connections);
        const std::string name = "many_" + std::to_string(connections);
        print((name + "_read_ms").c_str(), readLineByLine(many).first);
        const long before = support::residentKiB(getpid());
        QElapsedTimer timer;
        timer.start();
        {
            replay::Replay loaded(many);
            while (loaded.loadSome(20000)) {
            }
            print((name + "_load_ms").c_str(), millisecondsOf(timer));
            print((name + "_loaded_mib").c_str(),
                  double(support::residentKiB(getpid()) - before) / 1024);
        }
    }
    return 0;
}
