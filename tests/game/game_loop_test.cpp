#include "game/game_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "game/pitch_events.h"
#include "game/score_card.h"
#include "game_fixture.h"
#include "manager/computer_defense.h"
#include "shell/settings.h"
#include "teams/ratings.h"

namespace {

// The end tests of the loop as a table: inning, half, outs and score at a
// step, the step that follows and the inning it leaves.
TEST(GameEndTests, Table) {
  struct Case {
    const char* what;
    long regulation, inning, teamAtBat, outs, visitors, home;
    GameStep step, next;
    long inningAfter;
  };
  const Case cases[] = {
      {"home leads after the top of the 9th: the home half is skipped", 9, 9, 2, 0, 2, 3,
       GameStep::HalfInningStart, GameStep::GameOver, 9},
      {"seven-inning game: the home half of the 7th is skipped", 7, 7, 2, 0, 0, 1,
       GameStep::HalfInningStart, GameStep::GameOver, 7},
      {"walk-off in the 9th", 9, 9, 2, 1, 4, 5, GameStep::PitchLoopHead, GameStep::GameOver, 9},
      {"home ahead in its 8th: no walk-off yet", 9, 8, 2, 1, 4, 5, GameStep::PitchLoopHead,
       GameStep::PassStart, 8},
      {"walk-off in the 12th", 9, 12, 2, 0, 6, 7, GameStep::PitchLoopHead, GameStep::GameOver, 12},
      {"tied after nine: the 10th is played", 9, 9, 2, 3, 3, 3, GameStep::PitchLoopHead,
       GameStep::InningHead, 10},
      {"tied at the head of the 10th", 9, 10, 1, 0, 3, 3, GameStep::InningHead,
       GameStep::HalfInningStart, 10},
      {"visitors ahead after the 10th: over, the 10th was the last", 9, 11, 1, 0, 4, 3,
       GameStep::InningHead, GameStep::GameOver, 10},
      {"visitors ahead at the head of the 9th: play on", 9, 9, 1, 0, 4, 3, GameStep::InningHead,
       GameStep::HalfInningStart, 9},
      {"third out of a top half: the home half", 9, 5, 1, 3, 0, 0, GameStep::PitchLoopHead,
       GameStep::HalfInningStart, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game = GameState{};
    settings = Settings{};
    frame = FrameState{};
    frame.GameDisplayOn = false;
    settings.RegulationInnings = static_cast<int>(c.regulation);
    game.Inning = c.inning;
    game.TeamAtBat = c.teamAtBat;
    game.Outs = c.outs;
    game.TeamRuns[1] = c.visitors;
    game.TeamRuns[2] = c.home;
    EXPECT_EQ(RunGameStep(c.step), c.next);
    EXPECT_EQ(game.Inning, c.inningAfter);
  }
  EXPECT_TRUE(HomeHalfSkipped(9, 9, 2, 3));
  EXPECT_FALSE(HomeHalfSkipped(8, 9, 2, 3));
  EXPECT_FALSE(HomeHalfSkipped(9, 9, 3, 3));
  EXPECT_FALSE(WalkOff(9, 9, 1, 4, 5));
}

TEST(GameLoopRules, ColumnsPositionsAndTexts) {
  const long columns[][2] = {{1, 1}, {9, 9}, {10, 10}, {11, 1}, {20, 10}, {21, 1}, {31, 1}};
  for (const auto& c : columns) EXPECT_EQ(ScoreboardColumnOf(c[0]), c[1]) << c[0];

  EXPECT_EQ(ResultsRecordPosition(0), 1);
  EXPECT_EQ(ResultsRecordPosition(224), 3);
  EXPECT_EQ(ResultsRecordPosition(200), 2) << "a torn record is written over";

  EXPECT_EQ(InningSummaryLine(0, 0, 0, 0), "No runs - no hits - no errors, nobody left");
  EXPECT_EQ(InningSummaryLine(1, 1, 1, 1), "1 run - 1 hit - 1 error, 1 left on base");
  EXPECT_EQ(InningSummaryLine(3, 12, 2, 2), "3 runs - 12 hits - 2 errors, 2 left on base");

  using V = std::vector<std::string>;
  EXPECT_EQ(DaySoFarLines("Ivers", 0, 0, 0, 0, 9, false), V{});
  EXPECT_EQ(DaySoFarLines("Ivers", 0, 0, 0, 0, 4, true), V{"He's got a 4-game Hitting Streak."});
  EXPECT_EQ(DaySoFarLines("Ivers", 0, 0, 0, 0, 3, true), V{});
  EXPECT_EQ(DaySoFarLines("Ivers", 2, 0, 0, 0, 0, false), V{"Ivers's 0 for 2."});
  EXPECT_EQ(DaySoFarLines("Ivers", 3, 0, 0, 0, 0, false), V{"Ivers's hitless in 3 tries."});
  EXPECT_EQ(DaySoFarLines("Ivers", 3, 1, 1, 0, 0, false), V{"Ivers's 1 for 3 with an RBI."});
  EXPECT_EQ(DaySoFarLines("Ivers", 4, 2, 5, 2, 0, false),
            (V{"Ivers's 2 for 4 with 5 RBI's!", "And 2 Home Runs!"}));
  const V oneHomer = DaySoFarLines("Ivers", 2, 1, 1, 1, 0, false);
  ASSERT_EQ(oneHomer.size(), 2u);
  EXPECT_TRUE(oneHomer[1] == "And a Home Run!" || oneHomer[1] == "Including a Homer!");
}

class GameLoopTest : public GameFixture {};

// The computer manager's batter values are kept for one game only (in a
// schedule's statistics run, where each is the run's totals looked up): a
// value the game before kept is not given again once a new game starts.
TEST_F(GameLoopTest, ANewGameGivesNoBatterValueKeptInTheGameBefore) {
  settings.StatFileBase = "SEASON";
  settings.ScheduleFile = "SEASON.SCH";
  SetUpGame();
  StartGame();
  PlayerRecord& p = Player(5, 1);
  p.DatAtBatsOrInnings = 500;
  p.DatHits = 150;
  const float fresh = BatterValue(5, 1);
  ASSERT_FLOAT_EQ(ManagerBatterValue(5, 1), fresh);
  // A value kept for this very line, as if worked out before it changed.
  computerManager.KnownBatterValues(5, 1).Value = fresh + 1;
  ASSERT_FLOAT_EQ(ManagerBatterValue(5, 1), fresh + 1);
  StartGame();
  EXPECT_FLOAT_EQ(ManagerBatterValue(5, 1), fresh);
}

// The line score turns a page of ten innings at the top of the 11th, 21st,
// ...: the page is emptied, the column starts at 1 again and the earlier
// innings stay in InningRuns.
TEST_F(GameLoopTest, LineScorePagesOfTenInnings) {
  SetUpGame();
  StartGame();
  struct Case {
    long inning, teamAtBat;
    bool newPage;
    long column;
  };
  const Case cases[] = {{1, 1, true, 1},   {10, 1, false, 10}, {10, 2, false, 10}, {11, 1, true, 1},
                        {11, 2, false, 1}, {12, 1, false, 2},  {21, 1, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inning);
    game.LineScore(1, 3) = 7;
    game.InningRuns(1, 3) = 7;
    game.Inning = c.inning;
    game.TeamAtBat = c.teamAtBat;
    HalfInningStart();
    EXPECT_EQ(game.LineScore(1, 3), c.newPage ? 0 : 7);
    EXPECT_EQ(game.InningRuns(1, 3), 7);
    EXPECT_EQ(game.ScoreboardColumn, c.column);
    EXPECT_EQ(game.TeamInField, 3 - c.teamAtBat);
    EXPECT_EQ(game.CurrentPitcher, game.PitcherOfTeam[3 - c.teamAtBat]);
    EXPECT_EQ(game.HalfInningCode, 10 * c.inning + c.teamAtBat);
  }
}

// Extra innings with the automatic runner: the batter who made the last
// plate appearance starts on second, his run unearned and charged to the
// pitcher now in; slot 9 when the team's last plate appearance was taken back.
TEST_F(GameLoopTest, AutomaticRunner) {
  SetUpGame();
  StartGame();
  rules.AutoRunnerInUse = true;
  struct Case {
    long inning, last, runner;
  };
  const Case cases[] = {{10, 4, 4}, {10, 0, 9}, {9, 4, 0}};
  for (const Case& c : cases) {
    game.Inning = c.inning;
    game.TeamAtBat = 1;
    game.LastBattingSlot[1] = c.last;
    const long entries = game.ScoreCardCount;
    HalfInningStart();
    EXPECT_EQ(game.RunnerOnSecond, c.runner);
    if (c.runner == 0) {
      EXPECT_EQ(game.ScoreCardCount, entries);
      continue;
    }
    EXPECT_EQ(game.ResponsiblePitcher[c.runner], -game.PitcherOfTeam[2]);
    const ScoreCardRecord& e = game.ScoreCardLog[game.ScoreCardCount];
    EXPECT_EQ(e.Text.substr(0, 6), "Auto-R");
    EXPECT_EQ(e.PlayerId, Player(c.runner, 1).PlayerStatId);
    EXPECT_EQ(e.OnSecond, " X");
  }
}

// The game start logs both line-ups and marks the positions played; the
// starters are logged in the first inning.
TEST_F(GameLoopTest, GameStartLogsTheLineups) {
  SetUpGame();
  StartGame();
  ASSERT_GE(game.ScoreCardCount, 20);
  EXPECT_EQ(game.ScoreCardLog[1].Code, "X");
  EXPECT_EQ(game.ScoreCardLog[1].Text.substr(0, 9), "~Lineup: ");
  EXPECT_EQ(game.ScoreCardLog[11].Text.substr(0, 9), "~Lineup: ");
  for (long t = 1; t <= 2; ++t) {
    for (long s = 1; s <= 9; ++s) {
      const PlayerRecord& p = Player(s, t);
      const ScoreCardRecord& e = game.ScoreCardLog[(t - 1) * 10 + 1 + s];
      EXPECT_EQ(e.Code, "0");
      EXPECT_EQ(e.PlayerId, p.PlayerStatId);
      if (p.PlayerPosition >= 2) {
        EXPECT_EQ(game.PlayedPosition(p.PlayerStatId, t, p.PlayerPosition), 1);
      }
    }
    EXPECT_EQ(game.PlayedPosition(game.PitcherOfTeam[t], t, 1), 1);
  }
  EXPECT_EQ(game.Inning, 1);
  game.TeamAtBat = 1;
  HalfInningStart();
  EXPECT_EQ(game.ScoreCardLog[game.ScoreCardCount].Text.substr(0, 10), "[Starter] ");
  EXPECT_EQ(game.ScoreCardLog[game.ScoreCardCount].Code, "A");
}

}  // namespace
