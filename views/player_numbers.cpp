// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/player_numbers.h"

#include "views/display_text.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

namespace views {

namespace {

// Counts 0 to 9 are spelled out and 10 and up are digits. For example, 2 gives "two" and 12 gives
// "12".
QString countText(std::size_t count)
{
    static constexpr std::array<const char *, 10> words{"no",   "one", "two",   "three", "four",
                                                        "five", "six", "seven", "eight", "nine"};
    return count < words.size() ? QString::fromLatin1(words[count]) : QString::number(count);
}

} // namespace

// placeOf maps each number to its index in numbers, so each group stays at the place of its first
// holder. Its string_view keys view the scoreboard's strings, which outlive this call.
std::vector<SharedNumber> sharedNumbers(const std::vector<game::ScoreLine> &scoreboard)
{
    std::vector<SharedNumber> numbers;
    std::unordered_map<std::string_view, std::size_t> placeOf;
    for (const game::ScoreLine &line : scoreboard) {
        // Leavers and players with no number yet are never counted.
        if (!line.connected || !line.playerNumber)
            continue;
        // try_emplace inserts only a number not seen before. Either way, place gives the group's
        // index.
        const auto [place, isNew] = placeOf.try_emplace(*line.playerNumber, numbers.size());
        if (isNew)
            numbers.push_back({*line.playerNumber, {}});
        numbers[place->second].players.push_back(line.id);
    }
    // Numbers held by just one player are dropped. For example, connected players a, b and c with
    // 1, 2 and 1 leave only {"1", [a, c]}.
    std::erase_if(numbers, [](const SharedNumber &number) { return number.players.size() < 2; });
    return numbers;
}

QString sharedNumberText(const SharedNumber &shared)
{
    const std::size_t count = shared.players.size();
    // With two players one of them must change; with more, all but one must.
    return QStringLiteral("%1 players are %2: %3, change your number")
        .arg(countText(count), playerText(shared.number),
             count == 2 ? QStringLiteral("one of you") : QStringLiteral("all but one of you"));
}

std::vector<std::string> freeNumbers(const std::vector<game::ScoreLine> &scoreboard,
                                     std::size_t count)
{
    // Leavers' numbers are counted as taken too.
    std::unordered_set<std::string_view> taken;
    for (const game::ScoreLine &line : scoreboard)
        if (line.playerNumber)
            taken.insert(*line.playerNumber);
    std::vector<std::string> free;
    // The loop counts up from 1 and skips taken texts until it has `count`. For example, taken
    // {"1", "3"} with count 2 gives {"2", "4"}, and count 0 gives none. Matching is by text, so
    // "01" does not block "1".
    for (unsigned number = 1; free.size() < count; ++number)
        if (std::string text = std::to_string(number); !taken.contains(text))
            free.push_back(std::move(text));
    return free;
}

} // namespace views
