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

// A field of a player line, as the guide names it for a batter's line and
// for a pitcher's (nullptr: the field is not on that line), and what the
// loader read into it.
struct Statistic {
  const char* batterWords;
  const char* pitcherWords;
  std::function<long(long slot)> loaded;
};

const PlayerRecord& P(long slot) {
  return Player(slot, 1);
}

const Statistic kStatistics[] = {
    {"at-bats", "innings pitched", [](long s) { return P(s).DatAtBatsOrInnings; }},
    {"hits", "hits allowed", [](long s) { return P(s).DatHits; }},
    {"doubles", "doubles allowed", [](long s) { return P(s).DatDoubles; }},
    {"triples", "triples allowed", [](long s) { return P(s).DatTriples; }},
    {"home runs", "home runs allowed", [](long s) { return P(s).DatHomeRuns; }},
    {"walks", "walks allowed", [](long s) { return P(s).DatWalks; }},
    {"strikeouts", "strikeouts", [](long s) { return P(s).DatStrikeouts; }},
    {"runs batted in", "earned-run average times 100", [](long s) { return P(s).DatRbiOrEra; }},
    {"errors", "wins", [](long s) { return P(s).DatDefenseOrWins; }},
    {"stolen bases", "losses", [](long s) { return P(s).DatStolenBasesOrLosses; }},
    {"caught stealing", "saves", [](long s) { return P(s).DatCaughtStealingOrSaves; }},
    {"games", "games", [](long s) { return P(s).DatGames; }},
    {"games at a position", "games started", [](long s) { return P(s).ListedPositionGames[1]; }},
    {"the position", nullptr, [](long s) { return P(s).PlayerPosition; }},
    {nullptr, "his own at-bats", [](long s) { return teams.PitcherBatAtBats(s, 1); }},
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

// Each field the guide names on the line reads, in its columns of the
// example, what the loader read.
void ExpectColumnsRead(const std::vector<ColumnRow>& rows, const std::string& example, long slot,
                       bool pitcher) {
  for (const Statistic& st : kStatistics) {
    const char* words = pitcher ? st.pitcherWords : st.batterWords;
    if (!words) continue;
    SCOPED_TRACE(words);
    int found = 0;
    for (const ColumnRow& r : rows) {
      if (!RowIs(r.text, words)) continue;
      ++found;
      EXPECT_EQ(FieldNumber(example, r.from, r.to), st.loaded(slot))
          << "columns " << r.from << "-" << r.to;
    }
    EXPECT_EQ(found, 1) << "the guide names these columns once";
  }
}

class TeamGuideTest : public ::testing::Test {
 protected:
  // The example under the guide's n-th ruler, which must be a line of the
  // shipped `file`; the file is loaded as team 1.
  void ReadExample(int n, const std::string& file) {
    Example(TeamFileChapter(), n, example_, rows_);
    EXPECT_NE(testing_support::ShippedFileBytes(file).find(example_ + "\r\n"), std::string::npos)
        << example_;
    LoadShipped(file);
  }
  std::string example_;
  std::vector<ColumnRow> rows_;
};

TEST_F(TeamGuideTest, HeaderExampleIsAShippedHeaderAtItsColumns) {
  ReadExample(1, "2021AHAR.DAT");
  for (const ColumnRow& r : rows_) {
    const std::string shown = example_.substr(r.from - 1, r.to - r.from + 1);
    if (r.from == 2) {
      EXPECT_EQ(shown, teams.TeamLeague[1]);
    }
    if (r.from == 10) {
      EXPECT_EQ(shown, teams.TeamDivision[1]);
    }
    if (r.from == 11) {
      EXPECT_EQ(shown, teams.TeamSeason[1]);
    }
    if (r.from == 13) {
      EXPECT_EQ(shown, TrimRight(teams.TeamName[1]));
    }
  }
  EXPECT_TRUE(teams.HasErrorData[1]);
}

TEST_F(TeamGuideTest, BatterColumnsReadWhatTheLoaderReads) {
  ReadExample(2, "2021AHAR.DAT");
  const long slot = SlotOf(example_);
  ASSERT_GT(slot, 0);
  ExpectColumnsRead(rows_, example_, slot, false);
  for (const ColumnRow& r : rows_) {
    if (r.text.rfind("bats:", 0) == 0) {
      EXPECT_EQ(example_.substr(r.from - 1, 1), Player(slot, 1).PlayerHand);
    }
  }
}

TEST_F(TeamGuideTest, PitcherColumnsReadWhatTheLoaderReads) {
  ReadExample(3, "2021NMON.DAT");
  // The staff line, not the same pitcher's batting entry in the line-up.
  long slot = SlotOf(example_);
  if (slot < 10) {
    for (long s = 10; s <= teams.LastPitcherSlot[1]; ++s)
      if (Player(s, 1).PlayerName == Player(slot, 1).PlayerName) slot = s;
  }
  ASSERT_GE(slot, 10);
  ExpectColumnsRead(rows_, example_, slot, true);
}

}  // namespace
