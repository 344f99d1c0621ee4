// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "replay_rows.h"

#include <QMap>
#include <QProcess>
#include <stdexcept>
#include <string>

namespace bench::scale {

namespace {

// Five minutes for the replay program to finish. waitForFinished returns false when this runs out.
constexpr int kRunMs = 300000;

// The aims: "a few seconds" to load, the field of the moment within 200 ms of a seek.
constexpr double kLoadAimMs = 5000;
constexpr double kSeekAimMs = 200;
// Resident memory that the loaded replay adds, in MiB.
constexpr double kMemoryAimMiB = 150;
// 40,000 connections that report once in about a second, and four times the connections in well
// under the 16 times of a cost that grows with their square: loading grows as the log does.
constexpr double kManyLoadAimMs = 2000;
// Four times the connections would cost 4x if loading grows with the log and 16x if it grows with
// their square. A limit of 8x tells the two apart.
constexpr double kManyGrowthAim = 8;

std::string ms(double value)
{
    return bench::fixed(value, 1) + " ms";
}

} // namespace

std::vector<bench::Row> replayRows()
{
    // stderr is passed through so that the program's messages show, and stdout is kept to read its
    // figures.
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(BENCH_REPLAY_PATH);
    // A timeout, a crash or a nonzero exit code all count as a run that did not finish.
    if (!run.waitForFinished(kRunMs) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0)
        throw std::runtime_error("the replay's benchmark did not run to its end");
    QMap<QString, double> figures;
    // Only lines of exactly "name value" are kept, which skips the empty piece after the last
    // newline. A name that never came reads as 0, because QMap's operator[] inserts a default
    // value.
    for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            figures[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }

    const std::string prefix =
        "replay of 1 h, 100 players (" + bench::fixed(figures["lines"], 0) + " lines): ";
    const double load = figures["load_ms"];
    const double seek = figures["seek_median_ms"];
    const double slowest = figures["seek_max_ms"];
    const double memory = figures["loaded_mib"];
    // Passes when the value is at or below the aim. aimText is the aim as the row shows it.
    const auto atMost = [](double value, double aim, const std::string &aimText) {
        return bench::verdict(value <= aim, "<= " + aimText);
    };
    // Each row holds a name, a value, a comparison and a verdict. The load ratio divides by the
    // line-by-line read: 3000 ms against 600 ms shows "5.0x". The growth row divides the two
    // many-connection loads: 1200 ms against 250 ms is 4.8x, which is within 8x.
    return {
        {prefix + "load", bench::fixed(load / 1000, 2) + " s",
         "line-by-line read: " + ms(figures["read_ms"]),
         bench::fixed(load / figures["read_ms"], 1) + "x; " +
             atMost(load, kLoadAimMs, bench::fixed(kLoadAimMs / 1000, 0) + " s")},
        {prefix + "seek and show, median of 20", ms(seek),
         "drawing it without a seek: " + ms(figures["draw_median_ms"]),
         atMost(seek, kSeekAimMs, ms(kSeekAimMs))},
        {prefix + "seek and show, slowest of 20", ms(slowest), "",
         atMost(slowest, kSeekAimMs, ms(kSeekAimMs))},
        {prefix + "memory of the loaded replay", bench::fixed(memory, 1) + " MiB",
         "the log: " + bench::fixed(figures["log_mib"], 1) + " MiB",
         atMost(memory, kMemoryAimMiB, bench::fixed(kMemoryAimMiB, 0) + " MiB")},
        {prefix + "hits that differ from the log's", bench::fixed(figures["differences"], 0), "",
         bench::verdict(figures["differences"] == 0, "none")},
        {"replay of 10000 connections that report once: load", ms(figures["many_10000_load_ms"]),
         "line-by-line read: " + ms(figures["many_10000_read_ms"]),
         bench::fixed(figures["many_10000_load_ms"] / figures["many_10000_read_ms"], 1) + "x; " +
             bench::fixed(figures["many_10000_loaded_mib"], 1) + " MiB"},
        {"replay of 40000 connections that report once: load", ms(figures["many_40000_load_ms"]),
         "line-by-line read: " + ms(figures["many_40000_read_ms"]),
         bench::fixed(figures["many_40000_load_ms"] / figures["many_40000_read_ms"], 1) + "x; " +
             bench::fixed(figures["many_40000_loaded_mib"], 1) + " MiB; " +
             atMost(figures["many_40000_load_ms"], kManyLoadAimMs, ms(kManyLoadAimMs))},
        {"replay of 40000 connections against 10000: load",
         bench::fixed(figures["many_40000_load_ms"] / figures["many_10000_load_ms"], 1) + "x",
         "4x the connections",
         atMost(figures["many_40000_load_ms"] / figures["many_10000_load_ms"], kManyGrowthAim,
                bench::fixed(kManyGrowthAim, 0) + "x")},
    };
}

} // namespace bench::scale
