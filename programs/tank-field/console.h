// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QObject>
#include <QTimer>
#include <cstdio>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace views {
class GameRefresh;
}

namespace tank_field {

// The host's commands, a line each on standard input, as a dedicated game server takes them, so
// that a host without a window runs the game too: "new round" (what "New round" in the window
// does), "status" and "help". The answers go to `answers`, standard error, since standard output
// is the game's log; the log has the round's lines as the window's button prints them. The end
// of the input changes nothing.
class Console : public QObject {
    Q_OBJECT

public:
    Console(views::GameRefresh &refresh, int input, std::FILE *answers);

    // Lines longer than this are cut there: no command is near as long.
    static constexpr std::size_t kLongestLine = 256;

private:
    void readInput();
    void run(std::string_view line);
    void answer(const std::string &text);

    views::GameRefresh &refresh_;
    int input_;
    std::FILE *answers_;
    QSocketNotifier *notifier_ = nullptr;
    // Waits out a terminal that belongs to another job for now.
    QTimer retry_;
    std::string pending_;
};

} // namespace tank_field
