// A seeded two-team series of whole games in standings mode with a
// statistics run: the totals files add up to the games played, and the
// standings hold the series.
#include <gtest/gtest.h>

#include <map>

#include "game/game_setup.h"
#include "game/next_game.h"
#include "platform/random.h"
#include "shell/startup.h"
#include "stats_fixture.h"
#include "support/shipped_data.h"
#include "support/stat_set.h"

namespace {

class SeasonTotalsTest : public StatsFixture {};

// A two-team series of computer-managed games in standings mode on "RUN".
void StartSeries(long games, bool exitAfterRun) {
  FillConstantTables();
  settings.DataPath = std::string(VELLAMORE_HOME_DATA) + "/";
  const std::vector<std::string> files = testing_support::ShippedTeamFiles();
  settings.VisitorTeamFile = files.at(0).substr(0, files[0].rfind('.'));
  settings.HomeTeamFile = files.at(1).substr(0, files[1].rfind('.'));
  settings.GamesToPlay = games;
  settings.RotationCode = "S5";
  settings.DHOption = "Y";
  rules.AutoRunnerOption = "N";
  settings.SoundEffectsOn = false;
  settings.ExitAfterRunSwitch = exitAfterRun ? "Y" : "N";
  frame.ModeLetter = "T";
  frame.GameDisplayOn = false;
  frame.RunGameCount = games;
  game.ComputerManages[1] = game.ComputerManages[2] = true;
  game.PlayDelay = 0;
  platform::SeedRandom(20261220);
}

TEST_F(SeasonTotalsTest, SeededSeriesAddsUpToTheGamesPlayed) {
  constexpr long kGames = 8;
  StartSeries(kGames, true);  // the run ends the program after its last game
  StartRun();
  try {
    NextGameSetup();
    ADD_FAILURE() << "the run did not end the program";
  } catch (const ProgramExit&) {
  } catch (const platform::InputScriptExhausted&) {
    ADD_FAILURE() << "the run waited for a key:\n" << LastWaitScreen();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  // Every game was committed quietly; the save that ends the run says so, once.
  EXPECT_EQ(device.Appearances("Saving stats to disk..."), 1);

  // The game results: one record per game.
  const std::string sts = folder.Read("RUN.STS");
  ASSERT_EQ(sts.size(), kGames * StatGameRecordLength);
  struct Totals {
    long runs = 0, hits = 0, wins = 0, losses = 0;
  };
  std::map<std::string, Totals> byTeam;  // by league letter + label
  for (long g = 0; g < kGames; ++g) {
    const StatGameRecord r = DecodeStatGameRecord(sts.substr(static_cast<size_t>(g) * 112, 112));
    Totals& v = byTeam[r.Visitor.League + r.Visitor.Label];
    Totals& h = byTeam[r.Home.League + r.Home.Label];
    v.runs += r.Visitor.Runs, v.hits += r.Visitor.Hits;
    h.runs += r.Home.Runs, h.hits += r.Home.Hits;
    (r.Home.Runs > r.Visitor.Runs ? h : v).wins += 1;
    (r.Home.Runs > r.Visitor.Runs ? v : h).losses += 1;
    EXPECT_NE(r.WinningPitcher, std::string(14, ' ')) << "game " << g + 1;
    EXPECT_NE(r.LosingPitcher, std::string(14, ' ')) << "game " << g + 1;
  }
  ASSERT_EQ(byTeam.size(), 2u);

  // Batting: at-bats, runs and hits of each team's batters.
  std::map<std::string, Totals> batting;
  std::map<std::string, long> atBats, games;
  const std::string stb = folder.Read("RUN.STB");
  for (size_t k = 1; k + 1 < stb.size() / 162; ++k) {
    const std::string rec = stb.substr(k * 162, 162);
    const std::string team = rec.substr(0, 13);
    batting[team].runs += StatField(rec, BatRuns);
    batting[team].hits += StatField(rec, BatHits);
    atBats[team] += StatField(rec, BatAtBats);
    EXPECT_EQ(StatField(rec, BatAtBats),
              StatField(rec, BatAtBatsVsR) + StatField(rec, BatAtBatsVsL));
    EXPECT_LE(StatField(rec, BatGames), kGames);
  }
  // Pitching: runs and hits allowed, the outs, the decisions.
  std::map<std::string, Totals> pitching;
  std::map<std::string, long> outs, starts;
  const std::string stp = folder.Read("RUN.STP");
  for (size_t k = 1; k + 1 < stp.size() / 126; ++k) {
    const std::string rec = stp.substr(k * 126, 126);
    const std::string team = rec.substr(0, 13);
    pitching[team].runs += StatField(rec, PitRuns);
    pitching[team].hits += StatField(rec, PitHits);
    pitching[team].wins += StatField(rec, PitWins);
    pitching[team].losses += StatField(rec, PitLosses);
    outs[team] += 3 * StatField(rec, PitInnings) + StatField(rec, PitExtraOuts);
    starts[team] += StatField(rec, PitGamesStarted);
  }
  std::vector<std::string> names;
  for (const auto& [team, t] : byTeam) names.push_back(team);
  for (size_t i = 0; i < 2; ++i) {
    const std::string& team = names[i];
    const std::string& other = names[1 - i];
    SCOPED_TRACE(team);
    EXPECT_EQ(batting[team].runs, byTeam[team].runs);
    EXPECT_EQ(batting[team].hits, byTeam[team].hits);
    EXPECT_GE(atBats[team], batting[team].hits);
    EXPECT_EQ(pitching[team].runs, byTeam[other].runs);
    EXPECT_EQ(pitching[team].hits, byTeam[other].hits);
    EXPECT_EQ(pitching[team].wins, byTeam[team].wins);
    EXPECT_EQ(pitching[team].losses, byTeam[team].losses);
    EXPECT_EQ(starts[team], kGames);
    // At least eight innings a game in the field; a game lasts at most the
    // 30 innings the tables hold.
    EXPECT_GE(outs[team], 24 * kGames);
    EXPECT_LE(outs[team], 90 * kGames);
  }

  // The standings hold the series.
  ASSERT_EQ(standings.StandingsCount, 2);
  for (long i = 1; i <= 2; ++i) {
    const StandingsRecord& r = standings.StandingsTable[i];
    const Totals& t = byTeam[r.League + r.TeamName];
    EXPECT_EQ(r.Wins, t.wins);
    EXPECT_EQ(r.Losses, t.losses);
  }
  EXPECT_EQ(standings.StandingsTable[1].Wins + standings.StandingsTable[2].Wins, kGames);
}

}  // namespace

namespace {

TEST_F(SeasonTotalsTest, AFailedCommitStopsTheRunAtItsLastGame) {
  // The disk fills up during the series: the message comes once, the run
  // goes back to the main menu instead of playing on, and the set holds the
  // games committed before it, every total in step with ".STS".
  StartSeries(8, false);
  StartRun();
  // The journal's own steps: a game's commit is its record's write (its
  // flush waits for the next pause of play, and the virtual clock does not
  // move between games): step 4 is the write of the fourth game's.
  platform::InjectJournalFault(4, platform::JournalFault::Fail, ENOSPC, ".RUN.STJ");
  device.Key('x');
  NextStep next = NextStep::MainMenuLoop;
  try {
    next = NextGameSetup();
  } catch (const platform::InputScriptExhausted&) {
    ADD_FAILURE() << "the run waited for another key:\n" << LastWaitScreen();
  }
  platform::ClearJournalFault();
  EXPECT_EQ(next, NextStep::MainMenuLoop);
  EXPECT_EQ(device.Appearances("No space left on device"), 1);
  EXPECT_EQ(settings.StatFileBase, "");  // the run is over
  settings.StatFileBase = "RUN";
  ASSERT_TRUE(RecoverStatSet());
  const testing_support::StatSetBooks books =
      testing_support::ReadStatSetBooks(folder.path() + "/", "RUN");
  EXPECT_EQ(books.problem, "");
  EXPECT_EQ(books.games, 3);
  EXPECT_EQ(books.headerGames, 3);
}

}  // namespace
