// Damaged copies of the shipped team files played the way a user plays them:
// a statistics run named, the teams loaded by the game set-up, the game
// played by the computer, and the statistics files read back from the disk.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "platform/files.h"
#include "stats/stat_files.h"
#include "support/temp_folder.h"
#include "text/format.h"

namespace {

using testing_support::TempFolder;

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

long I32(const std::string& rec, size_t offset) {
  return platform::GetI32(rec, offset);
}

class DamagedTeamGameTest : public GameFixture {
 protected:
  // The shipped teams in a folder of their own, which is also the write
  // folder of a statistics run "DAMAGED"; `damage` changes the lines of
  // CINDER.DAT (line n is element n - 1).
  void SetUpRun(const std::function<void(std::vector<std::string>&)>& damage) {
    for (const char* name : {"CINDER.DAT", "LAKEPORT.DAT"}) {
      std::vector<std::string> lines;
      ASSERT_TRUE(platform::ReadTextLines(testing_support::ShippedDataPath() + name, lines).ok());
      if (std::string(name) == "CINDER.DAT") damage(lines);
      folder.Write(name, JoinLines(lines));
    }
    settings.DataPath = settings.WritePath = folder.path() + "/";
    settings.StatFileBase = "DAMAGED";
    ASSERT_TRUE(OpenStatFiles());
    settings.VisitorTeamFile = "CINDER";
    settings.HomeTeamFile = "LAKEPORT";
    frame.GameDisplayOn = false;
    game.PlayDelay = 0;
  }
  void TearDown() override {
    CloseResultsFile();
    GameFixture::TearDown();
  }

  // Records of a statistics file of the run.
  std::vector<std::string> Records(const std::string& ext, size_t length) const {
    const std::string bytes = folder.Read("DAMAGED" + ext);
    std::vector<std::string> recs;
    for (size_t at = 0; at + length <= bytes.size(); at += length)
      recs.push_back(bytes.substr(at, length));
    return recs;
  }

  TempFolder folder;
};

// A blank line among the pitchers is passed over: every player who plays has
// a name, and the batting file's runs and hits of each team are those of the
// game results.
TEST_F(DamagedTeamGameTest, LineOfBlanksAmongThePitchersKeepsTheBooksBalanced) {
  SetUpRun([](auto& lines) { lines.insert(lines.begin() + 12, std::string(300, ' ')); });
  device.Type("Q");  // the end screen of the run
  EXPECT_EQ(NextGameSetup(), NextStep::AskReturnToMainMenu);
  EXPECT_EQ(device.PresentedText().find("Team Data-File"), std::string::npos);
  for (long s = 1; s <= teams.LastPitcherSlot[1]; ++s)
    EXPECT_FALSE(IsBlank(Player(s, 1).PlayerName)) << "slot " << s;

  const std::vector<std::string> results = Records(".STS", StatGameRecordLength);
  ASSERT_EQ(results.size(), 1u);
  const std::vector<std::string> batting = Records(".STB", StatBatterRecordLength);
  for (long t = 1; t <= 2; ++t) {
    SCOPED_TRACE("team " + std::to_string(t));
    const std::string team = teams.TeamLeague[t] + teams.TeamName[t];
    long runs = 0, hits = 0;
    for (const std::string& rec : batting) {
      if (rec.compare(0, team.size(), team) != 0) continue;
      runs += I32(rec, BatRuns);
      hits += I32(rec, BatHits);
    }
    const size_t base = t == 1 ? 0 : 34;
    EXPECT_EQ(runs, I32(results[0], base + 14));
    EXPECT_EQ(hits, I32(results[0], base + 18));
    EXPECT_GT(hits, 0);
  }
}

// A league letter that sorts after the "Z" of the statistics files' last
// record: the run's files keep that record last, and the next run opens
// them as they are.
TEST_F(DamagedTeamGameTest, LeagueLetterAfterZKeepsTheStatisticsFilesReadable) {
  SetUpRun([](auto& lines) { lines[2][1] = '~'; });
  device.Type("Q");
  EXPECT_EQ(NextGameSetup(), NextStep::AskReturnToMainMenu);
  ASSERT_EQ(teams.TeamLeague[1], "~");
  for (const auto& [ext, length] : {std::pair{".STB", StatBatterRecordLength},
                                    {".STP", StatPitcherRecordLength},
                                    {".STF", StatFielderRecordLength}}) {
    SCOPED_TRACE(ext);
    const std::vector<std::string> recs = Records(ext, length);
    ASSERT_GE(recs.size(), 3u);
    EXPECT_EQ(recs.back().substr(0, StatKeyLength), std::string(StatKeyLength, 'Z'));
    EXPECT_EQ(recs[recs.size() - 2][0], '~');
  }

  // The next run on the same files.
  CloseResultsFile();
  ResetStatTables();
  device.ClearPresented();
  EXPECT_TRUE(OpenStatFiles());
  EXPECT_EQ(device.PresentedText().find("damaged"), std::string::npos);
  EXPECT_GT(statFiles.BatterStats.Sentinel(), 20);
}

// The catcher's line deleted: the batting order has no catcher and nobody can
// be found for him before the game. The team is refused once, naming the file
// and the place, and no game is played or booked.
TEST_F(DamagedTeamGameTest, BattingOrderWithoutACatcherIsRefusedBeforeTheGame) {
  SetUpRun([](auto& lines) { lines.erase(lines.begin() + 10); });
  device.Key(' ');  // the one message
  EXPECT_EQ(NextGameSetup(), NextStep::SaveStatsBeforeMenu);
  EXPECT_EQ(device.PendingEvents(), 0u);
  ASSERT_EQ(device.WaitCount(), 1u);
  std::string shown;
  for (int r = 1; r <= screen.ConsoleRows; ++r) shown += device.WaitRow(0, r) + "\n";
  EXPECT_NE(shown.find("CINDER.DAT"), std::string::npos) << shown;
  EXPECT_NE(shown.find("The batting order has nobody at C."), std::string::npos) << shown;
  EXPECT_EQ(driver.PitchesThisGame, 0);
  EXPECT_TRUE(Records(".STS", StatGameRecordLength).empty());
}

}  // namespace
