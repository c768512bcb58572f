// The guide's chapter on writing a team file (BASEBALL.TXT) is what a fan
// types his club from: its examples are lines of the shipped files, written at
// their own columns under a ruler, and every column range it gives for a
// statistic reads, in its example, what the loader reads from that line.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/settings.h"
#include "support/shipped_data.h"
#include "teams/team_file.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

const char* const kRuler =
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234"
    "567890";

// The lines of the guide's team-file chapter, line ends removed.
std::vector<std::string> TeamFileChapter() {
  std::istringstream in(testing_support::ShippedFileBytes("BASEBALL.TXT"));
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("9. WRITING A TEAM FILE", 0) == 0) inside = true;
    if (inside) lines.push_back(line);
  }
  return lines;
}

// One column row of the chapter: "     28-30   at-bats".
struct ColumnRow {
  size_t from = 0, to = 0;
  std::string text;
};

// The example that follows the n-th ruler (1 = the header line) and the
// column rows that explain it, up to the next empty line.
void Example(const std::vector<std::string>& chapter, int n, std::string& example,
             std::vector<ColumnRow>& rows) {
  static const std::regex row(R"(^ {5}(\d+)(?:-(\d+))? +(\S.*)$)");
  int rulers = 0;
  for (size_t i = 0; i < chapter.size(); ++i) {
    if (chapter[i] != kRuler || ++rulers != n) continue;
    ASSERT_LT(i + 1, chapter.size());
    example = chapter[i + 1];
    for (size_t j = i + 2; j < chapter.size() && !chapter[j].empty(); ++j) {
      std::smatch m;
      if (!std::regex_match(chapter[j], m, row)) continue;
      ColumnRow r;
      r.from = std::stoul(m[1]);
      r.to = m[2].matched ? std::stoul(m[2]) : r.from;
      r.text = m[3];
      rows.push_back(r);
    }
    return;
  }
  FAIL() << "no ruler " << n << " in the team-file chapter";
}

// The number in columns from..to of a line, as the loader reads a field.
long FieldNumber(const std::string& line, size_t from, size_t to) {
  const std::string padded = line + std::string(120, ' ');
  const std::string text = padded.substr(from - 1, to - from + 1);
  return text.find_first_not_of(' ') == std::string::npos ? 0 : std::stol(text);
}

struct Statistic {
  const char* words;  // how the guide's column row begins
  std::function<long(long slot)> loaded;
};

// Loads a shipped team file as team 1.
void LoadShipped(const std::string& file) {
  settings.DataPath = testing_support::ShippedDataPath();
  teams = TeamModel{};
  InitTeamArrays();
  EXPECT_TRUE(testing_support::LoadTeamFile(file, 1));
}

// The first slot of the loaded team whose player is the example line's.
long SlotOf(const std::string& example) {
  std::string name = TrimRight(example.substr(9, 18));
  name.replace(name.find(','), 1, ", ");
  for (long s = 1; s <= RosterSlots; ++s)
    if (Player(s, 1).PlayerName == name) return s;
  ADD_FAILURE() << name << " is not in the team";
  return 0;
}

// Whether a column row is the one of a statistic: its text is the
// statistic's words, alone or followed by " (", "," or ":".
bool RowIs(const std::string& text, const std::string& words) {
  if (text == words) return true;
  for (const char* after : {" (", ",", ":"})
    if (text.rfind(words + after, 0) == 0) return true;
  return false;
}

void ExpectColumnsRead(const std::vector<ColumnRow>& rows, const std::string& example, long slot,
                       const std::vector<Statistic>& statistics) {
  for (const Statistic& st : statistics) {
    SCOPED_TRACE(st.words);
    int found = 0;
    for (const ColumnRow& r : rows) {
      if (!RowIs(r.text, st.words)) continue;
      ++found;
      EXPECT_EQ(FieldNumber(example, r.from, r.to), st.loaded(slot))
          << "columns " << r.from << "-" << r.to;
    }
    EXPECT_EQ(found, 1) << "the guide names these columns once";
  }
}

class TeamGuideTest : public ::testing::Test {
 protected:
  std::vector<std::string> chapter_ = TeamFileChapter();
};

TEST_F(TeamGuideTest, HeaderExampleIsAShippedHeaderAtItsColumns) {
  std::string example;
  std::vector<ColumnRow> rows;
  Example(chapter_, 1, example, rows);
  EXPECT_NE(testing_support::ShippedFileBytes("2021AHAR.DAT").find(example + "\r\n"),
            std::string::npos);
  LoadShipped("2021AHAR.DAT");
  for (const ColumnRow& r : rows) {
    const std::string shown = example.substr(r.from - 1, r.to - r.from + 1);
    if (r.from == 2) EXPECT_EQ(shown, teams.TeamLeague[1]);
    if (r.from == 10) EXPECT_EQ(shown, teams.TeamDivision[1]);
    if (r.from == 11) EXPECT_EQ(shown, teams.TeamSeason[1]);
    if (r.from == 13) EXPECT_EQ(shown, TrimRight(teams.TeamName[1]));
  }
  EXPECT_TRUE(teams.HasErrorData[1]);
}

TEST_F(TeamGuideTest, BatterColumnsReadWhatTheLoaderReads) {
  std::string example;
  std::vector<ColumnRow> rows;
  Example(chapter_, 2, example, rows);
  EXPECT_NE(testing_support::ShippedFileBytes("2021AHAR.DAT").find(example + "\r\n"),
            std::string::npos);
  LoadShipped("2021AHAR.DAT");
  const long slot = SlotOf(example);
  ASSERT_GT(slot, 0);
  auto p = [](long s) -> const PlayerRecord& { return Player(s, 1); };
  ExpectColumnsRead(rows, example, slot,
                    {{"at-bats", [&](long s) { return p(s).DatAtBatsOrInnings; }},
                     {"hits", [&](long s) { return p(s).DatHits; }},
                     {"doubles", [&](long s) { return p(s).DatDoubles; }},
                     {"triples", [&](long s) { return p(s).DatTriples; }},
                     {"home runs", [&](long s) { return p(s).DatHomeRuns; }},
                     {"walks", [&](long s) { return p(s).DatWalks; }},
                     {"strikeouts", [&](long s) { return p(s).DatStrikeouts; }},
                     {"runs batted in", [&](long s) { return p(s).DatRbiOrEra; }},
                     {"errors", [&](long s) { return p(s).DatDefenseOrWins; }},
                     {"stolen bases", [&](long s) { return p(s).DatStolenBasesOrLosses; }},
                     {"caught stealing", [&](long s) { return p(s).DatCaughtStealingOrSaves; }},
                     {"games", [&](long s) { return p(s).DatGames; }},
                     {"games at a position", [&](long s) { return p(s).ListedPositionGames[1]; }},
                     {"the position", [&](long s) { return p(s).PlayerPosition; }}});
  for (const ColumnRow& r : rows) {
    if (r.text.rfind("bats:", 0) == 0)
      EXPECT_EQ(example.substr(r.from - 1, 1), Player(slot, 1).PlayerHand);
  }
}

TEST_F(TeamGuideTest, PitcherColumnsReadWhatTheLoaderReads) {
  std::string example;
  std::vector<ColumnRow> rows;
  Example(chapter_, 3, example, rows);
  EXPECT_NE(testing_support::ShippedFileBytes("2021NMON.DAT").find(example + "\r\n"),
            std::string::npos);
  // The staff line, not the same pitcher's batting entry in the line-up.
  LoadShipped("2021NMON.DAT");
  long slot = SlotOf(example);
  if (slot < 10) {
    for (long s = 10; s <= teams.LastPitcherSlot[1]; ++s)
      if (Player(s, 1).PlayerName == Player(slot, 1).PlayerName) slot = s;
  }
  ASSERT_GE(slot, 10);
  auto p = [](long s) -> const PlayerRecord& { return Player(s, 1); };
  ExpectColumnsRead(rows, example, slot,
                    {{"innings pitched", [&](long s) { return p(s).DatAtBatsOrInnings; }},
                     {"hits allowed", [&](long s) { return p(s).DatHits; }},
                     {"doubles allowed", [&](long s) { return p(s).DatDoubles; }},
                     {"triples allowed", [&](long s) { return p(s).DatTriples; }},
                     {"home runs allowed", [&](long s) { return p(s).DatHomeRuns; }},
                     {"walks allowed", [&](long s) { return p(s).DatWalks; }},
                     {"strikeouts", [&](long s) { return p(s).DatStrikeouts; }},
                     {"earned-run average times 100", [&](long s) { return p(s).DatRbiOrEra; }},
                     {"wins", [&](long s) { return p(s).DatDefenseOrWins; }},
                     {"losses", [&](long s) { return p(s).DatStolenBasesOrLosses; }},
                     {"saves", [&](long s) { return p(s).DatCaughtStealingOrSaves; }},
                     {"games", [&](long s) { return p(s).DatGames; }},
                     {"games started", [&](long s) { return p(s).ListedPositionGames[1]; }},
                     {"his own at-bats", [&](long s) { return teams.PitcherBatAtBats(s, 1); }}});
}

}  // namespace
