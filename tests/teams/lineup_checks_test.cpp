#include "teams/lineup_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "teams/dh_rules.h"
#include "teams/team_model.h"

namespace {

// Two teams of the same shape: slots 1-8 field positions 2-9 (each listing
// his position), slot 9 the pitcher's batting entry, slots 10-14 the staff,
// slots 15-18 the bench (a catcher, an infielder, an outfielder and a
// designated hitter).
class LineupChecksTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    teams = TeamModel{};
    game = GameState{};
    rules = DHRulesState{};
    lineups = LineupState{};
    settings = Settings{};
    for (long t = 1; t <= 2; ++t) {
      for (long s = 1; s <= 8; ++s) AddPlayer(s, t, "Fielder" + std::to_string(s), s + 1);
      AddPlayer(9, t, "Pitcher, Ace", PosPitcher);
      for (long s = 10; s <= 14; ++s) AddPlayer(s, t, "Staff" + std::to_string(s), PosPitcher);
      AddPlayer(15, t, "Backup, Cat", PosCatcher);
      AddPlayer(16, t, "Utility, Inf", PosShortstop);
      AddPlayer(17, t, "Spare, Of", PosLeftField);
      AddPlayer(18, t, "Bat, Big", PosDesignatedHitter);
      teams.LastPitcherSlot[t] = 14;
    }
    device.ClearPresented();
  }

  static void AddPlayer(long slot, long team, const std::string& name, long pos) {
    PlayerRecord& p = Player(slot, team);
    p.PlayerName = name;
    p.PlayerStatId = slot;
    p.PlayerPosition = pos;
    p.DatAtBatsOrInnings = 400;
    p.ListedPosition[1] = pos;
    p.ListedPositionGames[1] = 100;
    teams.StatName(slot, team) = name;
    teams.PrimaryPosition(slot, team) = pos;
  }

};

TEST_F(LineupChecksTest, OutOfPositionNotesFollowTheListedPositionsOrTheFallbackRule) {
  struct Case {
    const char* what;
    long listed;       // first listed position (0: none listed)
    long listedGames;  // games of that pair
    long loaded;       // position the player was loaded with
    long plays;        // position he plays now
    bool note;
  };
  const Case cases[] = {
      {"lists first base only, plays right", PosFirstBase, 40, PosRightField, PosRightField, true},
      {"lists right field, plays it", PosRightField, 40, PosFirstBase, PosRightField, false},
      {"no pairs, a shortstop at third", 0, 0, PosShortstop, PosThirdBase, false},
      {"no pairs, a third baseman at short", 0, 0, PosThirdBase, PosShortstop, true},
      {"a pair without games counts as none", PosCatcher, 0, PosLeftField, PosRightField, false},
  };
  for (const auto& c : cases) {
    SetUp();
    game.TeamInField = 1;
    // Slot 8 holds the right fielder; the case changes who he is.
    PlayerRecord& p = Player(8, 1);
    p.PlayerName = "Smith, Jo";
    p.ListedPosition[1] = c.listed;
    p.ListedPositionGames[1] = c.listedGames;
    teams.PrimaryPosition(8, 1) = c.loaded;
    p.PlayerPosition = c.plays;
    // Keep every place covered: the player moved off right field trades with
    // the one who plays his new place.
    if (c.plays != PosRightField) {
      const long other = c.plays - 1;
      Player(other, 1).PlayerPosition = PosRightField;
      Player(other, 1).ListedPosition[1] = PosRightField;
    }
    const int64_t before = clock.TotalSleptMs();
    CheckLineup(true);
    EXPECT_EQ(device.Appearances("Note: Smith is playing out-of-position. "), c.note ? 1 : 0)
        << c.what;
    EXPECT_EQ(device.Appearances("Lineup error"), 0) << c.what;
    EXPECT_EQ(clock.TotalSleptMs() - before, c.note ? 2000 : 0) << c.what;
  }
}

TEST_F(LineupChecksTest, NoteStandsAtRowNineColumnTwentyOfTheLayoutArea) {
  screen.ScreenTop = 0;
  screen.ScreenLeft = 0;
  game.TeamInField = 2;
  Player(8, 2).PlayerName = "Smith, Jo";
  Player(8, 2).ListedPosition[1] = PosFirstBase;
  CheckLineup(true);
  ASSERT_EQ(device.Appearances("Note: Smith"), 1);
  std::string shown;
  for (const auto& f : device.Presented())
    if (f.find("Note: Smith") != std::string::npos) shown = f;
  const size_t rowStart = 8 * 81;  // row 9 of 80 columns and a line end
  EXPECT_EQ(shown.substr(rowStart + 19, 40), "Note: Smith is playing out-of-position. ");
}

TEST_F(LineupChecksTest, NotesSwitchedOffStillReportAMissingPosition) {
  game.TeamInField = 1;
  Player(8, 1).PlayerName = "Smith, Jo";
  Player(8, 1).ListedPosition[1] = PosFirstBase;
  Player(4, 1).PlayerPosition = PosDesignatedHitter;  // nobody at third base any more
  CheckLineup(false);
  EXPECT_EQ(device.Appearances("out-of-position"), 0);
  EXPECT_EQ(device.Appearances("Lineup error: No Position 5"), 1);
  EXPECT_EQ(device.Appearances("Lineup error: No Position 10"), 0);  // no designated hitter
}

TEST_F(LineupChecksTest, TheDesignatedHitterChangesWhichPlacesMustBeCovered) {
  game.TeamInField = 1;
  Player(9, 1).PlayerPosition = PosDesignatedHitter;  // the pitcher does not bat
  rules.DHInUse = true;
  CheckLineup(true);
  EXPECT_EQ(device.Appearances("Lineup error"), 0);

  rules.DHInUse = false;
  CheckLineup(true);
  EXPECT_EQ(device.Appearances("Lineup error: No Position 1"), 1);

  // With the designated hitter a line-up without one misses place 10.
  Player(9, 1).PlayerPosition = PosPitcher;
  rules.DHInUse = true;
  CheckLineup(true);
  EXPECT_EQ(device.Appearances("Lineup error: No Position 10"), 1);
}

TEST_F(LineupChecksTest, SnapshotKeepsBothLineupsAndStartsTheSlotHistoriesAfresh) {
  teams.BattingSlotHistory(3, 1) = "0312";
  PlayerSwitch(3, 16, 2);  // team 2's number-3 hitter is now the utility man
  AddPlayer(51, 2, "Last, Man", PosLeftField);
  SnapshotLineups();
  for (long t = 1; t <= 2; ++t) {
    for (long s = 1; s <= RosterSlots; ++s) {
      const LineupEntry want{static_cast<int16_t>(Player(s, t).PlayerStatId),
                             static_cast<int16_t>(Player(s, t).PlayerPosition)};
      EXPECT_EQ(lineups.StartingLineup(s, t), want) << s << "/" << t;
      EXPECT_EQ(lineups.LineupSnapshot(s, t), want) << s << "/" << t;
    }
  }
  EXPECT_EQ(teams.BattingSlotHistory(3, 1), "03");
  EXPECT_EQ(teams.BattingSlotHistory(3, 2), "16");
  EXPECT_EQ(teams.BattingSlotHistory(9, 2), "09");
  EXPECT_EQ(game.BatterId, 51);  // the stat id of team 2's slot 51
}

TEST_F(LineupChecksTest, RestoreUndoesPinchHitterAndDefensiveChanges) {
  SnapshotLineups();
  const TeamModel kept = teams;
  // Team 1: a pinch hitter (bench slot 16) batted for the number-3 hitter
  // and stayed in at second base; later the left and centre fielders traded
  // places. Team 2: its catcher was replaced by the backup catcher.
  PlayerSwitch(3, 16, 1);
  Player(3, 1).PlayerPosition = PosSecondBase;
  PlayerSwitch(6, 7, 1);
  PlayerSwitch(1, 15, 2);
  game.TeamAtBat = 1;

  RESTFRSNAP();

  EXPECT_EQ(game.TeamAtBat, 3);
  for (long t = 1; t <= 2; ++t) {
    for (long s = 1; s <= RosterSlots; ++s) {
      EXPECT_EQ(Player(s, t).PlayerStatId, kept.Roster(s, t).PlayerStatId) << s << "/" << t;
      EXPECT_EQ(Player(s, t).PlayerPosition, kept.Roster(s, t).PlayerPosition) << s << "/" << t;
      EXPECT_EQ(Player(s, t).PlayerName, kept.Roster(s, t).PlayerName) << s << "/" << t;
    }
  }
  EXPECT_EQ(device.Appearances("RESTFRSNAP"), 0);
}

TEST_F(LineupChecksTest, RestoreLeavesTheStaffAlone) {
  SnapshotLineups();
  // A staff slot whose player changed (as a pitching change may leave it) is
  // neither searched nor restored.
  PlayerSwitch(12, 17, 1);
  RESTFRSNAP();
  EXPECT_EQ(Player(12, 1).PlayerStatId, 17);
  EXPECT_EQ(Player(17, 1).PlayerStatId, 12);
}

TEST_F(LineupChecksTest, APlayerWhoCannotBeFoundLeavesTheSlotWithTheSnapshotPosition) {
  SnapshotLineups();
  // The designated-hitter set-up replaced the left fielder's entry.
  Player(6, 1).PlayerStatId = 45;
  Player(6, 1).PlayerPosition = PosDesignatedHitter;
  device.Type(" ");
  RESTFRSNAP();
  EXPECT_EQ(Player(6, 1).PlayerStatId, 45);
  EXPECT_EQ(Player(6, 1).PlayerPosition, PosLeftField);
  EXPECT_EQ(device.Appearances("RESTFRSNAP1 error: Defense position  7 is empty "), 1);
  EXPECT_EQ(device.Appearances("RESTFRSNAP2"), 0);
}

TEST_F(LineupChecksTest, EmptyDefensivePositionsAreReportedBeforeAndAfterTheRestore) {
  // The snapshot itself has nobody at shortstop (slot 5 played the
  // designated hitter's place); the current line-up also lacks second base.
  Player(5, 1).PlayerPosition = PosDesignatedHitter;
  SnapshotLineups();
  Player(3, 1).PlayerPosition = PosDesignatedHitter;
  device.Type("   ");  // one key for each message window

  RESTFRSNAP();

  EXPECT_EQ(device.Appearances("RESTFRSNAP1 error: Defense position  4 is empty "), 1);
  EXPECT_EQ(device.Appearances("RESTFRSNAP1 error: Defense position  6 is empty "), 1);
  EXPECT_EQ(device.Appearances("RESTFRSNAP2 error: Defense position  6 is empty "), 1);
  EXPECT_EQ(device.Appearances("RESTFRSNAP2 error: Defense position  4"), 0);
  EXPECT_EQ(Player(3, 1).PlayerPosition, PosSecondBase);  // the restore ran all the same
  EXPECT_EQ(device.PendingEvents(), 0u);
}

}  // namespace
