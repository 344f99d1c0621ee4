// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/open_files_limit.h"
#include "game_log/recording.h"
#include "swarm/log_resend.h"
#include "swarm/summary.h"
#include "swarm/swarm_options.h"
#include "swarm/swarm_run.h"

#include <arpa/inet.h>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Standard input, output and error, and the event queue.
constexpr rlim_t kOwnDescriptors = 4;

std::string endpointText(const swarm::Options &options)
{
    char address[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &options.address, address, sizeof address);
    return std::string(address) + ':' + std::to_string(options.port);
}

// Plays a saved log's game against the server: --replay.
int resendRecording(const swarm::Options &options)
{
    try {
        game_log::RecordingReader reader(*options.logToResend);
        // The whole log is read, 64 KiB at a time, until readSome() returns false; the replay
        // needs the complete recording before it starts.
        while (reader.readSome(std::size_t{1} << 16)) {
        }
        const game_log::Recording &recording = reader.recording();
        // Skipped lines and time jumps are reported alike: each kept note with its line number,
        // then a count of the ones not kept.
        for (const game_log::LineNotes *notes : {&recording.skipped, &recording.jumps}) {
            for (const game_log::LineNote &note : notes->kept)
                std::fprintf(stderr, "tank-swarm: %s: line %u: %s\n", options.logToResend->c_str(),
                             note.lineNumber, note.why.c_str());
            // For example, a count of 12 with 10 kept notes prints "and 2 more such lines".
            if (notes->count > notes->kept.size())
                std::fprintf(stderr, "tank-swarm: %s: and %zu more such lines\n",
                             options.logToResend->c_str(), notes->count - notes->kept.size());
        }

        // Each connection open at the same moment needs its own descriptor, so the most open at
        // once sets the need.
        const std::uint32_t clients = swarm::peakConnections(recording);
        const rlim_t allowed = descriptors::raiseOpenFilesLimit();
        // For example, a log that peaks at 1000 connections needs 1004 descriptors.
        if (allowed < clients + kOwnDescriptors) {
            std::fprintf(stderr,
                         "tank-swarm: the log's %u connections at once need %llu open files, but "
                         "this system allows %llu; raise the hard limit (ulimit -Hn)\n",
                         clients, static_cast<unsigned long long>(clients + kOwnDescriptors),
                         static_cast<unsigned long long>(allowed));
            return 1;
        }
        const swarm::Summary summary = swarm::resendLog(options, recording);
        // The span runs from the first to the last event in milliseconds, divided by the speed.
        // Events 90000 ms apart at 2x give 45.0 s; an empty recording gives 0.
        const double seconds =
            recording.events.empty()
                ? 0
                : double(recording.events.back().at - recording.events.front().at) / 1000 /
                      options.speed;
        std::printf("tank-swarm: replay of %s at %gx: %zu connections over %.1f s against %s\n%s",
                    options.logToResend->c_str(), options.speed, recording.connections.size(),
                    seconds, endpointText(options).c_str(), swarm::summaryText(summary).c_str());
        // Success is judged against the number of connections in the recording, not against a
        // client count from the options.
        return summary.allWell(static_cast<std::uint32_t>(recording.connections.size())) ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tank-swarm: %s\n", error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    using namespace swarm;

    // The program name is left out; the parser sees only the arguments.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = parseOptions(args);
    // Help goes to stdout and exits 0. A usage error goes to stderr and exits 2. Limit and run
    // failures exit 1.
    if (std::holds_alternative<ShowHelp>(parsed)) {
        std::fwrite(helpText().data(), 1, helpText().size(), stdout);
        return 0;
    }
    if (const auto *error = std::get_if<UsageError>(&parsed)) {
        // The precision form prints the usage line by its size, since a string_view need not end
        // in a terminator.
        std::fprintf(stderr, "tank-swarm: %s\n%.*s\n", error->message.c_str(),
                     static_cast<int>(usageLine().size()), usageLine().data());
        return 2;
    }
    const auto &options = std::get<Options>(parsed);
    // A replay checks its descriptor need against the log's peak, so it returns before the
    // client-count check below.
    if (options.logToResend)
        return resendRecording(options);

    const rlim_t allowed = descriptors::raiseOpenFilesLimit();
    // For example, 500 clients need 504 descriptors.
    const rlim_t needed = options.clients + kOwnDescriptors;
    if (allowed < needed) {
        std::fprintf(stderr,
                     "tank-swarm: %u connections need %llu open files, but this system allows "
                     "%llu; raise the hard limit (ulimit -Hn) or ask for fewer clients\n",
                     options.clients, static_cast<unsigned long long>(needed),
                     static_cast<unsigned long long>(allowed));
        return 1;
    }

    try {
        const Summary summary = runSwarm(options);
        std::printf("tank-swarm: %u clients for %u s against %s, seed %llu\n%s", options.clients,
                    options.seconds, endpointText(options).c_str(),
                    static_cast<unsigned long long>(options.seed), summaryText(summary).c_str());
        // A summary that is not all well makes the exit status 1, even though the run completed.
        return summary.allWell(options.clients) ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tank-swarm: %s\n", error.what());
        return 1;
    }
}
