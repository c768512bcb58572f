#include "game/score_card.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "console/screen.h"
#include "platform/files.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// Cuts or pads the text into a field of its width in place. An entry's
// fields are kept at their widths, so logging a play only writes over their
// characters (a few stores for the narrow fields): it allocates nothing.
template <size_t Width>
[[gnu::always_inline]] inline void FitInto(std::string& field, std::string_view text) {
  if (field.size() != Width) field.assign(Width, ' ');
  char* out = field.data();
  const size_t n = std::min(text.size(), Width);
  if constexpr (Width <= 2) {
    for (size_t i = 0; i < Width; ++i) out[i] = i < n ? text[i] : ' ';
  } else {
    std::memset(out, ' ', Width);
    if (n > 0) std::memmove(out, text.data(), n);
  }
}

const char* BaseMark(long runner) {
  return runner != 0 ? " X" : " .";
}

// Offsets of the fields in the 45 bytes of an entry.
constexpr size_t kInning = 0, kTeam = 2, kPlayer = 4, kCode = 6, kText = 7, kFirst = 37,
                 kSecond = 39, kThird = 41, kRuns = 43;

}  // namespace

void AddScoreCardEntry(long team, long player, std::string_view code, std::string_view text) {
  // Kept for every entry, also one a full log drops: the next plate
  // appearance must still know that it follows a home run.
  game.LastEntryHomeRun = text.substr(0, 2) == "HR";
  if (game.ScoreCardCount >= ScoreCardLimit) return;
  game.ScoreCardCount += 1;
  ScoreCardRecord& e = game.ScoreCardLog[game.ScoreCardCount];
  e.Inning = static_cast<int16_t>(game.Inning);
  e.Team = static_cast<int16_t>(team);
  e.PlayerId = static_cast<int16_t>(player);
  FitInto<1>(e.Code, code);
  FitInto<30>(e.Text, text);
  FitInto<2>(e.OnFirst, BaseMark(game.RunnerOnFirst));
  FitInto<2>(e.OnSecond, BaseMark(game.RunnerOnSecond));
  FitInto<2>(e.OnThird, BaseMark(game.RunnerOnThird));
  long runs = 0;
  if (game.TeamAtBat >= 1 && game.TeamAtBat <= 2)
    runs = game.TeamRuns[game.TeamAtBat] - game.RunsBeforePlay;
  if (runs == 0)
    FitInto<2>(e.Runs, "  ");
  else
    FitInto<2>(e.Runs, StrText(runs));
}

std::string EncodeScoreCardRecord(const ScoreCardRecord& r) {
  std::string b(ScoreCardRecordLength, ' ');
  platform::PutI16(b, kInning, r.Inning);
  platform::PutI16(b, kTeam, r.Team);
  platform::PutI16(b, kPlayer, r.PlayerId);
  platform::PutText(b, kCode, 1, r.Code);
  platform::PutText(b, kText, 30, r.Text);
  platform::PutText(b, kFirst, 2, r.OnFirst);
  platform::PutText(b, kSecond, 2, r.OnSecond);
  platform::PutText(b, kThird, 2, r.OnThird);
  platform::PutText(b, kRuns, 2, r.Runs);
  return b;
}

ScoreCardRecord DecodeScoreCardRecord(std::string_view bytes) {
  if (bytes.size() != ScoreCardRecordLength)
    throw std::invalid_argument("a score-card entry is 45 bytes");
  const std::string b(bytes);
  ScoreCardRecord r;
  r.Inning = platform::GetI16(b, kInning);
  r.Team = platform::GetI16(b, kTeam);
  r.PlayerId = platform::GetI16(b, kPlayer);
  r.Code = platform::GetText(b, kCode, 1);
  r.Text = platform::GetText(b, kText, 30);
  r.OnFirst = platform::GetText(b, kFirst, 2);
  r.OnSecond = platform::GetText(b, kSecond, 2);
  r.OnThird = platform::GetText(b, kThird, 2);
  r.Runs = platform::GetText(b, kRuns, 2);
  return r;
}

void HalfInningTotals(long row, long col) {
  const int r = static_cast<int>(row), c = static_cast<int>(col);
  PrintAt(r, c, "Inning.......", colors.TextColor);
  PrintAt(r, c + 13, StrText(game.Inning), colors.TextColor);
  const char* labels[4] = {"Runs.........", "Hits.........", "Errors.......", "LOB.........."};
  const long values[4] = {game.HalfRuns, game.HalfHits, game.HalfErrors, game.HalfLeftOnBase};
  for (int i = 0; i < 4; ++i) {
    PrintAt(r + 2 + i, c, labels[i], colors.MutedColor);
    PrintAt(r + 2 + i, c + 13, StrText(values[i]), colors.MutedColor);
  }
  for (long t = 1; t <= 2; ++t) {
    const std::string label =
        teams.TeamName[t].substr(0, std::min<size_t>(12, teams.TeamName[t].size()));
    PrintAt(r + 6 + static_cast<int>(t), c, "'" + label + FormatInt(game.TeamRuns[t], "##"),
            colors.TextColor);
  }
}
