// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/game_refresh.h"

#include "seat/seats.h"
#include "views/refresh_pacer.h"

#include <algorithm>

namespace views {

namespace {

using namespace std::chrono_literals;
using Clock = game::GameState::Clock;

// Integer division gives 33 ms, a little over 30 refreshes a second.
constexpr auto kRefreshInterval = std::chrono::milliseconds(1000 / 30);
constexpr auto kTick = 1s;

} // namespace

GameRefresh::GameRefresh(referee::GameKeeper &keeper, QObject *parent)
    : QObject(parent)
    , keeper_(keeper)
    , pacer_(new RefreshPacer(kRefreshInterval, this))
{
    // Only the pacer's due signal actually refreshes, so requests that arrive close together
    // collapse into one refresh.
    connect(pacer_, &RefreshPacer::due, this, &GameRefresh::refresh);
    timedChange_.setSingleShot(true);
    // A precise single shot fires once, as close as possible to the moment the game changes.
    timedChange_.setTimerType(Qt::PreciseTimer);
    connect(&timedChange_, &QTimer::timeout, this, &GameRefresh::request);
    // Both timers only request a refresh, so they stay within the pacer's rate.
    connect(&everySecond_, &QTimer::timeout, this, &GameRefresh::request);
    everySecond_.start(kTick);
}

void GameRefresh::request()
{
    pacer_->request();
}

void GameRefresh::showSeats(const seat::Seats &seats)
{
    // Only a pointer is kept, so `seats` must outlive this object.
    seats_ = &seats;
    request();
}

game::RoundResult GameRefresh::startNewRound()
{
    keeper_.startNewRound();
    request();
    // Dereferences without checking, relying on the keeper having a result once the round has
    // started anew.
    return *keeper_.game().lastRoundResult();
}

GameViews GameRefresh::current()
{
    return viewsAt(keeper_.advance());
}

GameViews GameRefresh::viewsAt(Clock::time_point now) const
{
    GameViews views = viewsOf(keeper_.game(), now);
    views.playback = playback_;
    if (seats_)
        views.seats = seats_->ids();
    return views;
}

void GameRefresh::showPlayback(const Playback &playback)
{
    playback_ = playback;
    request();
}

void GameRefresh::refresh()
{
    // One advance gives a single now, shared by the emitted views and the next timer, so the two
    // agree.
    const Clock::time_point now = keeper_.advance();
    emit refreshed(viewsAt(now));
    scheduleTimedChange(now);
}

void GameRefresh::scheduleTimedChange(Clock::time_point now)
{
    const std::optional<Clock::time_point> next = keeper_.game().nextTimedChange(now);
    if (!next) {
        // With no change coming, any pending timer is cancelled.
        timedChange_.stop();
        return;
    }
    // Rounding up keeps the timer from firing before the change: 12.3 ms waits 13.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now);
    // A change already due waits 0 ms and fires on the next pass of the event loop.
    timedChange_.start(std::max(wait, std::chrono::milliseconds(0)));
}

} // namespace views
