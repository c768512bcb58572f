// The end of a game: the pitchers of record, the highlights, the line-score
// file, the standings booking and the standings shown in standings mode.
#include "game/end_of_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "console/text_viewer.h"
#include "shell/main_menu.h"
#include "stats/stats_fixture.h"

namespace {

class EndOfGameTest : public StatsFixture {
 protected:
  void SetUp() override {
    StatsFixture::SetUp();
    FixListHeaderTime();
    settings.StarBoxFile.clear();
  }
};

TEST_F(EndOfGameTest, PitchersOfRecord) {
  struct Case {
    const char* what;
    std::vector<long> outs;   // the home team's pitchers in order: slots 10, 11, 12
    long tyingRun, threeRun;  // save candidates (slot, 0 none)
    long win, save;
  };
  const Case cases[] = {
      {"starter short of five innings, reliever finishes", {14, 13}, 0, 0, 11, 0},
      {"short starter, middle man, three-inning closer", {14, 2, 9}, 0, 0, 11, 12},
      {"three-run lead, bases empty, two outs: no save", {21, 4, 2}, 0, 12, 10, 0},
      {"three-run lead, bases empty, one inning: save", {21, 3, 3}, 0, 12, 10, 12},
      {"tying run on: a save with one out", {26, 1}, 11, 0, 10, 11},
      {"complete game: the win, no save", {27}, 0, 0, 10, 0},
      {"one pitcher short of 15 outs keeps the win", {12}, 0, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitGameArrays();
    teams.LastPitcherSlot[2] = 12;
    game.TeamRuns[1] = 2, game.TeamRuns[2] = 5;
    game.np[2] = static_cast<long>(c.outs.size());
    for (size_t k = 0; k < c.outs.size(); ++k) {
      game.iyp(static_cast<long>(k) + 1, 2) = 10 + static_cast<long>(k);
      game.GameOutsPitched(10 + static_cast<long>(k), 2) = c.outs[k];
    }
    game.WinningPitcherTeam = 2, game.WinningPitcher = 10;
    game.TyingRunSavePitcher = c.tyingRun, game.TyingRunSaveTeam = c.tyingRun ? 2 : 0;
    game.ThreeRunSavePitcher = c.threeRun, game.ThreeRunSaveTeam = c.threeRun ? 2 : 0;
    SettlePitchersOfRecord();
    EXPECT_EQ(game.WinningTeam, 2);
    EXPECT_EQ(game.WinningPitcher, c.win);
    EXPECT_EQ(game.SavePitcher, c.save);
    EXPECT_EQ(game.SavePitcherTeam, c.save ? 2 : 0);
  }
}

TEST_F(EndOfGameTest, HighlightsInOrder) {
  game.TeamHits[1] = 2, game.TeamHits[2] = 14;
  // Hawk1: 5 hits and 7 RBI: two lines, hits first. Owl2: the cycle. Owl3:
  // a double, a triple and a home run but no single: no cycle.
  game.GameHits(1, 1) = 5, game.GameRbi(1, 1) = 7;
  game.GameHits(2, 2) = 4, game.GameDoubles(2, 2) = 1, game.GameTriples(2, 2) = 1,
                   game.GameHomeRuns(2, 2) = 1;
  game.GameHits(3, 2) = 3, game.GameDoubles(3, 2) = 1, game.GameTriples(3, 2) = 1,
                   game.GameHomeRuns(3, 2) = 1;
  game.GamePitcherStrikeouts(10, 2) = 14;
  FindGameHighlights();
  ASSERT_EQ(highlights.HighlightCount, 5);
  EXPECT_EQ(highlights.HighlightLog[1].Text.substr(0, 18), "Bo OwlP10, 14 K's ");
  EXPECT_EQ(highlights.HighlightLog[2].Text.substr(0, 17), "Al Hawk1, 5 hits ");
  EXPECT_EQ(highlights.HighlightLog[3].Text.substr(0, 18), "Al Hawk1, 7 RBI's ");
  EXPECT_EQ(highlights.HighlightLog[4].Text.substr(0, 22), "Al Owl2, hit for cycle");
  // The Owls' starter held the Hawks to 2 hits in a complete game.
  EXPECT_EQ(highlights.GameHighlights[5], "Bo OwlP10, 2-Hitter");
  EXPECT_TRUE(highlights.StarBoxGame);
}

TEST_F(EndOfGameTest, LowHitGamesOfSeveralPitchers) {
  struct Case {
    long hits;
    const char* expected;  // "" = no highlight
  };
  const Case cases[] = {{0, "98Owls, multi-pit. No-Hitter"}, {1, ""}};
  for (const Case& c : cases) {
    highlights = HighlightState{};
    game.TeamHits[1] = c.hits, game.TeamHits[2] = 9;
    game.np[2] = 2, game.iyp(2, 2) = 11;
    FindGameHighlights();
    if (*c.expected == '\0') {
      EXPECT_EQ(highlights.HighlightCount, 0);
    } else {
      ASSERT_EQ(highlights.HighlightCount, 1);
      EXPECT_EQ(highlights.GameHighlights[1], c.expected);
    }
  }
}

TEST_F(EndOfGameTest, LineScoreFileBlockExact) {
  // Game 5 of a run without a schedule: the home team won without batting in
  // the ninth.
  frame.GamesPlayed = 4;
  game.Inning = 9, game.TeamAtBat = 2;
  game.InningRuns(1, 3) = 1, game.InningRuns(2, 1) = 2, game.InningRuns(2, 7) = 12;
  game.TeamRuns[1] = 1, game.TeamRuns[2] = 14, game.TeamHits[1] = 4, game.TeamHits[2] = 15;
  game.TeamErrors[1] = 2;
  settings.LineScoreFile = "LINES.TXT";
  device.Key('x');  // in case a message waits
  EndOfGame();
  const std::string expected = "05-07-2026 19:05:09  # 5 " + std::string(51, '-') + " \r\n" +
                               "                           R  H  E\r\n"
                               "98Hawks      001 000 000   1  4  2\r\n"
                               "98Owls       200 000 #0-  14 15  0\r\n";
  EXPECT_EQ(folder.Read("LINES.TXT"), expected);
  // The next game appends its block.
  EndOfGame();
  EXPECT_EQ(folder.Read("LINES.TXT"), expected + expected);
}

TEST_F(EndOfGameTest, StatisticsSavedAndStandingsBooked) {
  StartRun();
  frame.ModeLetter = "T";
  game.TeamRuns[1] = 3, game.TeamRuns[2] = 2;
  game.GameOutsPitched(10, 1) = 27;
  game.WinningPitcherTeam = 1, game.WinningPitcher = 10;
  game.LosingPitcherTeam = 2, game.LosingPitcher = 10;
  EndOfGame();
  // Committed after the game, quietly: the save that ends the run still
  // shows its notice.
  EXPECT_FALSE(driver.StatsSavedThisGame);
  // In the journal; in the files for the next reader (the end screens close
  // the results file first).
  EXPECT_NE(folder.Read(".RUN.STJ").find("AE98Hawks"), std::string::npos);
  CloseResultsFile();
  EXPECT_TRUE(folder.Exists("RUN.STP"));
  EXPECT_EQ(folder.Read("RUN.STS").size(), StatGameRecordLength);
  ASSERT_EQ(standings.StandingsCount, 2);
  EXPECT_EQ(standings.StandingsTable[1].Wins, 1);
  EXPECT_EQ(standings.StandingsTable[2].Losses, 1);
  EXPECT_TRUE(Player(10, 1).PlayerUsed);  // the finishers count as used
  EXPECT_TRUE(Player(10, 2).PlayerUsed);
}

TEST_F(EndOfGameTest, PauseDecision) {
  struct Case {
    const char* mode;
    long delay;
    const char* afterGame;
    bool pause;
  };
  const Case cases[] = {{"T", 3, "N", true},
                        {"T", 0, "N", false},
                        {"E", 1, "N", true},
                        {"S", 3, "N", false},
                        {"S", 0, "Y", true}};
  for (const Case& c : cases) {
    frame.PausePending = false;
    frame.ModeLetter = c.mode;
    game.PlayDelay = c.delay;
    settings.PauseAfterGame = c.afterGame;
    DecidePause();
    EXPECT_EQ(frame.PausePending, c.pause) << c.mode << c.delay << c.afterGame;
  }
}

TEST_F(EndOfGameTest, StandingsModeShowsTheStandingsEveryRefresh) {
  // Outside a schedule: after games 20 and 40 of 60, not after the last.
  frame.RunGameCount = 60;
  settings.RefreshStandings = 20;
  std::vector<long> shown;
  for (long n = 1; n <= 60; ++n) {
    frame.GamesPlayed = n - 1;
    if (StandingsDueAfterGame()) shown.push_back(n);
  }
  EXPECT_EQ(shown, (std::vector<long>{20, 40}));
  settings.RefreshStandings = 0;
  EXPECT_FALSE(StandingsDueAfterGame());
  // A schedule without managed teams: the first game of each date.
  settings.ScheduleFile = "SEASON.SCH";
  frame.LastStandingsDate = "qwertyui";
  settings.ScheduleDate = "04/01/98";
  EXPECT_TRUE(StandingsDueAfterGame());
  EXPECT_FALSE(StandingsDueAfterGame());
  settings.ScheduleDate = "04/02/98";
  EXPECT_TRUE(StandingsDueAfterGame());
}

}  // namespace

namespace {

// The output files of a run whose write folder is gone: each kind of file
// that cannot be written is reported once, in the first game, and the run
// goes on without a message after its later games; a new run reports again.
TEST_F(EndOfGameTest, OutputFailuresAreReportedOncePerRunAndKind) {
  settings.WritePath = folder.path() + "/gone/";
  settings.LineScoreFile = "LINES.TXT";
  settings.BoxScoreFile = "BOX.TXT";
  settings.ScoreCardFile = "CARD.LOG";
  settings.StarBoxFile = "STARBOX.TXT";
  settings.HiliteHits = 3;
  game.PlayDelay = 0;
  const std::string messages[] = {
      "The line score was not saved:",       "The box score was not written:",
      "box score was not saved to STARBOX.TXT:", "box score was not saved to BOX.TXT:",
      "The score card was not saved to CARD.LOG:",
  };
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const size_t before = device.Presented().size();
    for (frame.GamesPlayed = 0; frame.GamesPlayed < 3; ++frame.GamesPlayed) {
      game.GameHits(1, 1) = 4;  // a highlight: the StarBox file is due
      if (frame.GamesPlayed == 0)
        for (size_t k = 0; k < std::size(messages); ++k) device.Key(' ');
      EndOfGame();
      EXPECT_EQ(device.PendingEvents(), 0u) << "game " << frame.GamesPlayed + 1;
    }
    std::string shown;
    for (size_t i = before; i < device.Presented().size(); ++i) shown += device.Presented()[i];
    for (const std::string& m : messages) {
      EXPECT_NE(shown.find(m), std::string::npos) << m;
    }
    EXPECT_NE(shown.find("It is not reported again in this run."), std::string::npos);
  }
}

// A run resumed from its restart file after a run that reported a failure
// (its game counter far from 0) reports a failure of its own again.
TEST_F(EndOfGameTest, AResumedRunReportsItsOwnOutputFailures) {
  auto endAGameWritingInto = [&](const std::string& folderName) {
    settings.WritePath = folder.path() + "/" + folderName + "/";
    settings.LineScoreFile = "LINES.TXT";
    device.Key(' ');
    EndOfGame();
    return device.PendingEvents() == 0;
  };
  frame.GamesPlayed = 0;
  ASSERT_TRUE(endAGameWritingInto("gone"));
  ResetRun();
  frame.GamesPlayed = 37;  // as the restart file gives it
  const size_t before = device.Presented().size();
  EXPECT_TRUE(endAGameWritingInto("gone too"));
  std::string shown;
  for (size_t i = before; i < device.Presented().size(); ++i) shown += device.Presented()[i];
  EXPECT_NE(shown.find("The line score was not saved:"), std::string::npos);
}

// A disk that fills in the middle of a run: the first game that cannot
// write its box score reports it, the next ones do not, and once there is
// room again the following game's box score is appended after the first.
TEST_F(EndOfGameTest, DiskFullMidRunIsReportedOnceAndWritingResumes) {
  settings.BoxScoreFile = "BOX.TXT";
  EndOfGame();  // game 1
  const std::string first = folder.Read("BOX.TXT");
  ASSERT_NE(first.find("  # 1 "), std::string::npos) << first;
  platform::InjectWriteFault(1);
  device.Key(' ');  // the work file's message
  device.Key(' ');  // the box-score file's
  for (frame.GamesPlayed = 1; frame.GamesPlayed <= 3; ++frame.GamesPlayed) EndOfGame();
  EXPECT_EQ(device.PendingEvents(), 0u);
  EXPECT_EQ(folder.Read("BOX.TXT"), first);
  platform::ClearWriteFault();
  EndOfGame();  // game 5
  const std::string now = folder.Read("BOX.TXT");
  EXPECT_EQ(now.rfind(first, 0), 0u);
  EXPECT_NE(now.find("  # 5 ", first.size()), std::string::npos) << now;
}

// The box-score file gets the game's own box score when the work file
// cannot be replaced, never the one an earlier game left there.
TEST_F(EndOfGameTest, BoxScoreFileGetsTheGameWhenTheWorkFileCannotBeWritten) {
  ASSERT_TRUE(std::filesystem::create_directory(folder.path() + "/~BOX.PRN"));
  settings.BoxScoreFile = "BOX.TXT";
  device.Key(' ');  // the work file's message
  EndOfGame();
  EXPECT_EQ(device.PendingEvents(), 0u);
  const std::string box = folder.Read("BOX.TXT");
  EXPECT_EQ(box.rfind("05-07-2026 19:05:09  # 1 ", 0), 0u) << box;
  EXPECT_NE(box.find("\r\n98Hawks "), std::string::npos) << box;
  EXPECT_NE(device.PresentedText().find("The box score was not written:"), std::string::npos);
}

}  // namespace
