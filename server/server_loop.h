// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/line_server.h"
#include "server/log_output.h"
#include "server/readiness.h"

#include <chrono>
#include <optional>
#include <unordered_map>
#include <vector>

namespace server {

// The servers' event loop, one for both: a LineServer's listener and clients, the log's output
// while it holds text back, and the stop signals, all on one Readiness. tank-server runs it on
// its own; tank-field runs it from Qt's loop, which watches fd() alone. It is the server's
// observer and passes every event on to `next`, so that it learns of each client's socket as it
// comes and goes.
class ServerLoop final : public LineServer::Observer {
public:
    explicit ServerLoop(LineServer::Observer &next);
    ~ServerLoop();
    ServerLoop(const ServerLoop &) = delete;
    ServerLoop &operator=(const ServerLoop &) = delete;

    // Serves `server`, whose observer this is.
    void serve(LineServer &server);
    // Writes what the log holds back whenever its output takes more.
    void watchLog(LogOutput &log);
    // Stops at a signal on this descriptor, catchStopSignals()'s read end.
    void stopOn(int stopSignals);

    // Handles what is ready within `timeout` (negative: however long it takes, or until
    // deadline()); the stop signal when one came.
    std::optional<int> runOnce(std::chrono::milliseconds timeout);
    // Handles what is ready now, batch after batch while more is, for `budget` at most: for a
    // loop that does other work between, such as a window's drawing, so that what came while it
    // drew does not wait for the next round; the stop signal when one came.
    std::optional<int> runFor(std::chrono::milliseconds budget);
    // Runs until a stop signal comes; returns it.
    int run();
    // When runOnce() is due though nothing is ready: the end of a pause in accepting, or of a
    // second whose dropped lines or refused connections are to be told.
    std::optional<LineServer::Clock::time_point> deadline() const;
    // Readable whenever runOnce() has something to handle.
    int fd() const { return readiness_.fd(); }

    void clientConnected(ClientId id, std::string_view peer, int fd) override;
    void lineReceived(ClientId id, std::string_view peer, const AssembledLine &line) override;
    void linesDropped(ClientId id, std::string_view peer, std::uint64_t count) override;
    void clientDisconnected(ClientId id, std::string_view peer, std::string_view unended,
                            int error) override;
    void acceptFailed(int error) override;
    void connectionRefused(std::string_view peer, std::string_view reason) override;
    void refusalsCounted(std::string_view address, std::string_view reason,
                         std::uint64_t count) override;

private:
    // Watches the listener unless accepting pauses.
    void watchListener();

    Readiness readiness_;
    LineServer::Observer &next_;
    LineServer *server_ = nullptr;
    LogOutput *log_ = nullptr;
    int stopSignals_ = -1;
    bool listening_ = false;
    // How many descriptors the last wait found ready.
    std::size_t lastBatch_ = 0;
    // The client on each descriptor (0: none), and each client's descriptor.
    std::vector<ClientId> clientOn_;
    std::unordered_map<ClientId, int> socketOf_;
};

} // namespace server
