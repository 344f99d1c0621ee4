// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/open_files_limit.h"
#include "server/event_loop.h"
#include "server/options.h"
#include "server/output.h"
#include "server/sockets.h"
#include "server/stop_signals.h"

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

int main(int argc, char **argv)
{
    using namespace tankserver;

    // One descriptor per client: as many clients as the system lets this user have.
    serverlink::raiseOpenFilesLimit();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = parseOptions(args);
    if (std::holds_alternative<ShowHelp>(parsed)) {
        std::fwrite(helpText().data(), 1, helpText().size(), stdout);
        return 0;
    }
    if (const auto *error = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "tank-server: %s\n%.*s\n", error->message.c_str(),
                     static_cast<int>(usageLine().size()), usageLine().data());
        return 2;
    }
    const auto &options = std::get<Options>(parsed);

    try {
        const serverlink::Fd stopSignals = catchStopSignals();
        const Listener listener = openListener(options.address, options.port);
        printEvent("listening on " + listener.endpoint);
        serve(listener.fd.get(), stopSignals.get());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tank-server: %s\n", error.what());
        return 1;
    }
    return 0;
}
