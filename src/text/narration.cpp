#include "text/narration.h"

#include <algorithm>
#include <array>

#include "console/screen.h"
#include "game/game_state.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// Lines are cut to the panel's width plus two: 38 characters on an 80-column
// console. A console narrower than the layout would give no text at all, so
// the cut never goes below 38.
constexpr long kNarrowestCut = 38;

bool IsPlayer(long slot, long team) {
  return slot >= 1 && slot <= RosterSlots && team >= 1 && team <= 2;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

size_t FirstOf(const std::string& text, char code) {
  const size_t at = text.find(code);
  return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

void BinarySearchRecords(const Table<std::string, 0, MessageRecordLimit>& records, long keyColumn,
                         long keyLength, long low, long high, std::string_view key, long& found,
                         long& position) {
  found = 0;
  position = low;
  long hi = high;
  const size_t first = static_cast<size_t>(std::max<long>(keyColumn - 1, 0));
  const size_t length = static_cast<size_t>(std::max<long>(keyLength, 0));
  do {
    const long mid = (hi + position) / 2;
    const std::string& record = records[mid];
    const std::string_view columns =
        first < record.size() ? std::string_view(record).substr(first, length) : std::string_view();
    const int order = columns.compare(key);
    if (order == 0) {
      found = mid;
      return;
    }
    if (order < 0) {
      position = mid + 1;
    } else {
      hi = mid - 1;
    }
  } while (position <= hi);
}

void ReplaceMessageCode(std::string& text, size_t position, std::string_view replacement) {
  if (position < 1 || position > text.size()) return;
  text.replace(position - 1, 1, replacement);
}

void PlayByPlayMessage(std::string_view category, std::string_view fielder, std::string_view step,
                       std::string_view detail, long slot, long team, long slot2, long team2) {
  const MessageTables& m = messages;
  const long count = std::clamp<long>(m.MessageCount, 0, MessageRecordLimit);

  // 1. The key and its first alternative.
  std::string key;
  key.reserve(MessageKeyWidth);
  key.append(category).append(fielder).append(step).append(detail).append("001");
  long found = 0;
  long position = 0;
  BinarySearchRecords(m.MessageTable, 1, static_cast<long>(MessageKeyWidth), 1, count, key, found,
                      position);

  std::string line;
  if (found == 0) {
    // 2. Not in the table.
    line = "Not found in baseball.msg:" + key;
  } else {
    // 3. The key's alternatives: the first 15 of its group.
    std::array<std::string_view, MessageAlternativeLimit + 1> alternatives{};
    long kept = 0;
    const std::string& head = m.MessageTable[found];
    for (long i = found; i <= count; ++i) {
      const std::string& record = m.MessageTable[i];
      if (record.compare(0, MessageGroupWidth, head, 0, MessageGroupWidth) != 0) break;
      if (kept < MessageAlternativeLimit) {
        alternatives[static_cast<size_t>(++kept)] =
            std::string_view(record).substr(std::min(record.size(), MessageTextColumn - 1));
      }
    }
    // 4. One of them at random.
    const long k = RandomInt(static_cast<int>(kept));
    line = std::string(alternatives[static_cast<size_t>(k)]);

    // 5. The names and the place, unless nobody will see the line.
    const bool quickPlay =
        game.PlayDelay == 0 && game.ComputerManages[1] && game.ComputerManages[2];
    if (!quickPlay) {
      const size_t at = FirstOf(line, '@');
      const size_t star = FirstOf(line, '*');
      const size_t hash = FirstOf(line, '#');
      std::string replacement;
      size_t target = 0;
      if ((at != 0 || star != 0) && IsPlayer(slot, team)) {
        const std::string& name = teams.Roster(slot, team).PlayerName;
        replacement = at != 0 ? FullName(name) : LastName(name);
        target = star != 0 ? star : at;
      }
      if (hash != 0) {
        const long where = game.BallLocation;
        replacement = where >= 1 && where <= 9 ? constants.PositionPlace[where] : EmptyText;
        target = hash;
      }
      if (target != 0) ReplaceMessageCode(line, target, replacement);
      const size_t percent = FirstOf(line, '%');
      if (percent != 0 && IsPlayer(slot2, team2)) {
        ReplaceMessageCode(line, percent, LastName(teams.Roster(slot2, team2).PlayerName));
      }
    }

    // 6. A silent alternative.
    if (!line.empty() && line[0] == '~') return;
  }

  // 7. Cut to the panel and queue.
  const long cut = std::max<long>(screen.ScreenLeft + 38, kNarrowestCut);
  if (static_cast<long>(line.size()) > cut) line.resize(static_cast<size_t>(cut));
  AddPlayByPlay(team, std::move(line));
}

void AddPlayByPlay(long team, std::string_view text) {
  GameState& g = game;
  // A full queue drops the line; a count lowered below 0 by mistake starts
  // the queue afresh.
  if (g.PendingPlayByPlay >= PlayByPlayQueueSize) return;
  if (g.PendingPlayByPlay < 0) g.PendingPlayByPlay = 0;
  ++g.PendingPlayByPlay;

  if (team >= 1 && team <= 2 && teams.FemaleTeam[team]) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kSwaps{{
        {"He ", "She "},
        {"He'", "She'"},
        {" he ", " she "},
        {" he's ", " she's "},
        {" him", " her"},
        {" HIM", " HER"},
        {" guy", " gal"},
        {" his ", " her "},
        {" fellow", " gal"},
        {" himself", " herself"},
    }};
    std::string swapped(text);
    for (const auto& [from, to] : kSwaps) ReplaceAll(swapped, from, to);
    g.PlayByPlayQueue[g.PendingPlayByPlay] = LeftJustify(swapped, PlayByPlayLineWidth);
    return;
  }
  // Written in place: a queue line keeps its buffer from pitch to pitch, so
  // queuing a line costs no allocation once the queue has been used.
  std::string& line = g.PlayByPlayQueue[g.PendingPlayByPlay];
  line.assign(text.substr(0, std::min<size_t>(text.size(), PlayByPlayLineWidth)));
  line.resize(PlayByPlayLineWidth, ' ');
}
