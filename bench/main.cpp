// make bench: measures the client against references run on the same machine in the same run,
// and prints one table. Talks only to loopback servers of its own, on ports the system picks.
#include "report_rows.h"
#include "table.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string processorModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.starts_with("model name")) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown processor";
}

// The 1-minute load average: other work on the machine shows in every row.
std::string loadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string oneMinute;
    loadavg >> oneMinute;
    return oneMinute.empty() ? "unknown" : oneMinute;
}

void note(const char *text)
{
    std::fprintf(stderr, "tank-bench: %s\n", text);
}

} // namespace

int main()
{
    try {
        const std::time_t now = std::time(nullptr);
        char date[64];
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
        const std::string loadAtStart = loadAverage();

        note("rows 1 and 2: report numbers and report lines");
        std::vector<bench::Row> rows = bench::reportNumberRows();
        rows.push_back(bench::oneReportRow());

        std::printf(
            "\ntank-client benchmarks, %s, %ld cores (%s), load average %s at the start\n\n", date,
            sysconf(_SC_NPROCESSORS_ONLN), processorModel().c_str(), loadAtStart.c_str());
        bench::printTable(rows);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tank-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
