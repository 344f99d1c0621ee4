// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "replay/replay.h"

#include <algorithm>
#include <tuple>

namespace replay {

namespace {

// A seek replays at most this many events, a few milliseconds' work, and a one-hour game of a
// hundred players keeps some 180 copies. A game of more connections than that keeps a copy only
// every as many events as it has had connections, so that its copies, each as large as the game,
// cost no more than its events do.
constexpr std::size_t kEventsPerCheckpoint = 4096;

// In time, and within one millisecond by text, so that two verdicts at once compare in any order.
std::vector<const game_log::Verdict *> inOrder(const std::vector<game_log::Verdict> &verdicts)
{
    std::vector<const game_log::Verdict *> ordered;
    ordered.reserve(verdicts.size());
    for (const game_log::Verdict &verdict : verdicts)
        ordered.push_back(&verdict);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto *a, const auto *b) {
        return std::tie(a->at, a->text) < std::tie(b->at, b->text);
    });
    return ordered;
}

} // namespace

Replay::Replay(const std::string &path)
    : reader_(path)
    , nextCheckpoint_(kEventsPerCheckpoint)
{
    reader_.readStart();
    log_.setTime(startsAt());
    loading_.emplace(log_, recording().roundLength, recording().rejoinGrace);
    checkpoints_.push_back({0, startsAt(), *loading_});
    shown_.emplace(*loading_);
    position_ = startsAt();
    loadEvents();
}

bool Replay::loadSome(std::size_t lines)
{
    const bool more = reader_.readSome(lines);
    loadEvents();
    return more;
}

void Replay::loadEvents()
{
    const std::vector<game_log::Event> &events = recording().events;
    log_.keepVerdictsIn(&hits_, &verdicts_);
    while (loaded_ < events.size()) {
        const game_log::Event &event = events[loaded_];
        feed(*loading_, event);
        if (++loaded_ == nextCheckpoint_) {
            checkpoints_.push_back({loaded_, event.at, *loading_});
            nextCheckpoint_ += std::max(kEventsPerCheckpoint, recording().connections.size());
        }
    }
    if (isLoaded() && !compared_) {
        // The server's clock went on after the last event: the rounds that ended by the log's
        // last line printed their lines.
        log_.setTime(endsAt(), recording().endsAtLine);
        loading_->advance();
        compared_ = true;
        if (recording().recordsTheGame()) {
            compareVerdicts(recording().hits, hits_);
            compareVerdicts(recording().verdicts, verdicts_);
        }
    }
    log_.keepVerdictsIn(nullptr, nullptr);
    log_.setTime(position_);
}

void Replay::compareVerdicts(const std::vector<game_log::Verdict> &loggedVerdicts,
                             const std::vector<game_log::Verdict> &replayedVerdicts)
{
    const std::vector<const game_log::Verdict *> logged = inOrder(loggedVerdicts);
    const std::vector<const game_log::Verdict *> replayed = inOrder(replayedVerdicts);
    auto inLog = logged.begin();
    auto inReplay = replayed.begin();
    while (inLog != logged.end() || inReplay != replayed.end()) {
        const bool logFirst =
            inReplay == replayed.end() ||
            (inLog != logged.end() &&
             std::tie((*inLog)->at, (*inLog)->text) < std::tie((*inReplay)->at, (*inReplay)->text));
        const bool replayFirst =
            inLog == logged.end() ||
            (inReplay != replayed.end() &&
             std::tie((*inReplay)->at, (*inReplay)->text) < std::tie((*inLog)->at, (*inLog)->text));
        if (logFirst) {
            differences_.push_back({(*inLog)->at, (*inLog)->lineNumber, (*inLog)->text, true});
            ++inLog;
        } else if (replayFirst) {
            differences_.push_back(
                {(*inReplay)->at, (*inReplay)->lineNumber, (*inReplay)->text, false});
            ++inReplay;
        } else {
            ++inLog;
            ++inReplay;
        }
    }
}

void Replay::feed(referee::GameKeeper &keeper, const game_log::Event &event)
{
    log_.setTime(event.at, event.lineNumber);
    const server::ClientId id = event.connection + 1;
    // A new round names no connection, and there may be none yet.
    const auto peer = [&]() -> const std::string & {
        return recording().connections[event.connection];
    };
    switch (event.kind) {
    case game_log::Event::Kind::Opened:
        keeper.clientConnected(id, peer(), -1);
        break;
    case game_log::Event::Kind::Line:
        line_.text.assign(recording().bytesOf(event));
        line_.cut = event.cut;
        keeper.lineReceived(id, peer(), line_);
        break;
    case game_log::Event::Kind::Closed:
        keeper.clientDisconnected(id, peer(), recording().bytesOf(event), 0);
        break;
    case game_log::Event::Kind::NewRound:
        keeper.startNewRound();
        break;
    }
}

game_log::Milliseconds Replay::within(game_log::Milliseconds at) const
{
    return std::clamp(at, startsAt(), std::max(startsAt(), endsAt()));
}

const Replay::Checkpoint &Replay::checkpointFor(game_log::Milliseconds at) const
{
    const auto after =
        std::upper_bound(checkpoints_.begin(), checkpoints_.end(), at,
                         [](game_log::Milliseconds time, const Checkpoint &checkpoint) {
                             return time < checkpoint.at;
                         });
    return after == checkpoints_.begin() ? checkpoints_.front() : *std::prev(after);
}

void Replay::seek(game_log::Milliseconds at)
{
    at = within(at);
    const Checkpoint &checkpoint = checkpointFor(at);
    *shown_ = checkpoint.keeper;
    next_ = checkpoint.nextEvent;
    feedShownUpTo(at);
}

void Replay::playTo(game_log::Milliseconds at)
{
    at = within(at);
    if (at < position_ || checkpointFor(at).nextEvent > next_) {
        seek(at);
        return;
    }
    feedShownUpTo(at);
}

void Replay::feedShownUpTo(game_log::Milliseconds at)
{
    const std::vector<game_log::Event> &events = recording().events;
    while (next_ < loaded_ && events[next_].at <= at)
        feed(*shown_, events[next_++]);
    position_ = at;
    log_.setTime(at);
}

} // namespace replay
