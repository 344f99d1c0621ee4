// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "programs/tank-field/console.h"

#include "game_log/quoting.h"
#include "views/display_text.h"
#include "views/game_refresh.h"
#include "views/player_numbers.h"
#include "views/round_result_text.h"
#include "views/scoreboard_ranks.h"
#include "views/time_texts.h"

#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tank_field {

namespace {

using namespace std::chrono_literals;

// An entry of kCommands: `run` gets the game's refresh and returns the answer without its line
// end, which answer() adds.
struct Command {
    std::string_view name;
    std::string_view help;
    std::string (*run)(views::GameRefresh &refresh);
};

// Converted with toStdString, so the text goes out as UTF-8 whatever the terminal's locale.
std::string text(const QString &shown)
{
    return shown.toStdString();
}

// The noun follows the count: counted(1, "point", "points") gives "1 point", and 0 or 2 give "0
// points" and "2 points".
std::string counted(std::uint64_t count, std::string_view one, std::string_view more)
{
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : more);
}

// Spaces and a CR about a command do not matter.
std::string_view trimmed(std::string_view line)
{
    // For "  status\r", first is 2 and the last kept character is at 7, so the length is 7 - 2 + 1
    // = 6 and "status" is left; a line of only blanks gives npos and so an empty view.
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The round's result as the window shows it, "3 wins with 1 point (3: 1 · 2: 0)"; its lines in
// the log are the button's.
std::string newRound(views::GameRefresh &refresh)
{
    // startNewRound ends the round at once; without standings only the winners' text is shown,
    // with no empty brackets.
    const views::RoundResultText result = views::roundResultText(refresh.startNewRound());
    return text(result.standings.isEmpty()
                    ? result.winners
                    : result.winners + QStringLiteral(" (") + result.standings + QLatin1Char(')'));
}

std::string status(views::GameRefresh &refresh)
{
    // One snapshot of the game, so that the count, the time left and the scoreboard all come from
    // the same moment.
    const views::GameViews views = refresh.current();
    std::string shown = counted(views.connectedCount, "player connected", "players connected");
    if (views.roundTimeLeft)
        shown += "; " + text(views::countdownText(*views.roundTimeLeft));
    // One rank per scoreboard line, read by the same index; a rank of 0 or less prints two spaces
    // in place of the number and its dot.
    const std::vector<int> ranks = views::scoreboardRanks(views.scoreboard);
    for (std::size_t place = 0; place < views.scoreboard.size(); ++place) {
        const game::ScoreLine &line = views.scoreboard[place];
        shown += "\n  " + (ranks[place] > 0 ? std::to_string(ranks[place]) + '.' : "  ") + ' ' +
                 text(views::playerText(line.playerNumber)) + ": " +
                 counted(line.points, "point", "points") + ", " +
                 counted(line.hitsTaken, "hit taken", "hits taken");
        // leftAt is set only for a player who has left, so the clock time is added for those
        // alone.
        if (line.leftAt)
            shown += ", left at " + text(views::clockTimeText(*line.leftAt));
    }
    for (const views::SharedNumber &shared : views.sharedNumbers)
        shown += '\n' + text(views::sharedNumberText(shared));
    return shown;
}

// Declared ahead so that kCommands can point at it, while its body, which loops over kCommands,
// comes after the table.
std::string help(views::GameRefresh &refresh);

// One table: what each command is called, what the help says of it, and what it does.
constexpr std::array kCommands{
    Command{"new round",
            "end the round now, as \"New round\" in the window does: its result shows, and every "
            "score goes back to zero",
            &newRound},
    Command{"status", "the players, their points and hits taken, and the round's time left",
            &status},
    Command{"help", "these commands", &help},
};

std::string help(views::GameRefresh &)
{
    // The longest name sets the column: "new round" is 9 long, so every help text starts 11
    // characters after the indent, and "status" is followed by 9 + 2 - 6 = 5 spaces.
    std::size_t widest = 0;
    for (const Command &command : kCommands)
        widest = std::max(widest, command.name.size());
    std::string shown = "Commands, one a line:";
    for (const Command &command : kCommands)
        shown += "\n  " + std::string(command.name) +
                 std::string(widest + 2 - command.name.size(), ' ') + std::string(command.help);
    return shown;
}

} // namespace

// F_GETFD fails on a descriptor that is not open, and the console then never reads and never
// greets.
Console::Console(views::GameRefresh &refresh, int input, std::FILE *answers)
    : refresh_(refresh)
    , input_(input)
    , answers_(answers)
{
    // No input at all, as when started with it closed: nothing to read.
    if (::fcntl(input, F_GETFD) < 0)
        return;
    // Parented to this console, so it goes with it; retry_ switches it back on after the
    // one-second wait.
    notifier_ = new QSocketNotifier(input, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &Console::readInput);
    retry_.setSingleShot(true);
    retry_.setInterval(1s);
    connect(&retry_, &QTimer::timeout, notifier_, [this] { notifier_->setEnabled(true); });
    // The greeting and the SIGTTIN setting are for a terminal only; piped input gets neither.
    if (isatty(input)) {
        // A terminal that another job holds makes a read fail, instead of stopping the game.
        std::signal(SIGTTIN, SIG_IGN);
        answer("Type \"help\" and Enter for the host's commands.");
    }
}

void Console::readInput()
{
    std::array<char, 4096> bytes{};
    const ssize_t got = ::read(input_, bytes.data(), bytes.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // EIO is what a read gets from a terminal held by another job once SIGTTIN is ignored; the
    // notifier is switched off for a second so that the event loop does not spin on the failing
    // read.
    if (got < 0 && errno == EIO) {
        notifier_->setEnabled(false);
        retry_.start();
        return;
    }
    // Zero is the end of the input, and any other read error lands here too: the line so far is
    // run and the notifier stays off for good.
    if (got <= 0) {
        // A last line without its line end is a command all the same.
        run(pending_);
        pending_.clear();
        notifier_->setEnabled(false);
        return;
    }
    // Bytes beyond kLongestLine are dropped until the next line end, so an overlong line keeps its
    // first 256 bytes, matches no command, and gets the unknown-command answer.
    for (const char byte : std::string_view(bytes.data(), std::size_t(got))) {
        if (byte == '\n') {
            run(pending_);
            pending_.clear();
        } else if (pending_.size() < kLongestLine) {
            pending_ += byte;
        }
    }
}

void Console::run(std::string_view line)
{
    // Only the surrounding blanks go: the match is exact and case-sensitive, so "New round" or
    // "new  round" is an unknown command.
    const std::string_view asked = trimmed(line);
    if (asked.empty())
        return;
    for (const Command &command : kCommands) {
        if (asked == command.name) {
            answer(command.run(refresh_));
            return;
        }
    }
    answer("unknown command " + game_log::quoted(asked) + "; \"help\" lists the commands");
}

void Console::answer(const std::string &text)
{
    // Flushed at once, so that each answer shows before the next command is typed even when
    // answers_ is buffered.
    std::fprintf(answers_, "%s\n", text.c_str());
    std::fflush(answers_);
}

} // namespace tank_field
