// Walks, hit batsmen and strikeouts with the dropped third strike.
#include <gtest/gtest.h>

#include "plays/play_fixture.h"
#include "teams/ratings.h"

namespace {

// Checks Walk, HitByPitch and StrikeOut by setting up the bases, calling one of them and reading
// the bases, statistics, notation and queued messages. Walks and hit batsmen share the rule that a
// runner moves only when forced, and both take an at-bat off in advance because the driver adds
// one later. Strikeouts also depend on scripted draws, first for a dropped third strike when the
// batter may run, then for the narration. Tables that play several cases call SetUp before each
// one, which means values set on the league or a player have to be set again inside the loop.
class WalksStrikeoutsTest : public PlayFixture {};

TEST_F(WalksStrikeoutsTest, WalkForcesOnlyTheForcedRunners) {
  struct Case {
    long r1, r2, r3;  // before
    long a1, a2, a3;  // after (batter is slot 1, runners 4, 5, 6)
    long runs;
  };
  game.BattingSlot = 1;
  // A runner moves if every base behind him is taken. With first and third occupied, the man on
  // first goes to second and the one on third stays; with first open nobody moves; with the bases
  // loaded one run scores.
  const Case cases[] = {
      {0, 0, 0, 1, 0, 0, 0}, {4, 0, 0, 1, 4, 0, 0}, {4, 5, 0, 1, 4, 5, 0}, {4, 0, 6, 1, 4, 6, 0},
      {0, 5, 6, 1, 5, 6, 0}, {4, 5, 6, 1, 4, 5, 1}, {0, 0, 6, 1, 0, 6, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Bases(c.r1, c.r2, c.r3);
    Walk();
    EXPECT_EQ(game.RunnerOnFirst, c.a1);
    EXPECT_EQ(game.RunnerOnSecond, c.a2) << c.r1 << c.r2 << c.r3;
    EXPECT_EQ(game.RunnerOnThird, c.a3) << c.r1 << c.r2 << c.r3;
    EXPECT_EQ(game.TeamRuns[1], c.runs) << c.r1 << c.r2 << c.r3;
    EXPECT_EQ(game.ResponsiblePitcher[1], 10);
  }
}

// The at-bat count of -1 becomes 0 once the driver has added its one, which keeps a walk from
// counting as an at-bat. The split by the pitcher's hand has to be lowered as well, or it would no
// longer match the total.
TEST_F(WalksStrikeoutsTest, WalkCountersAndNotation) {
  for (bool intentional : {false, true}) {
    SetUp();
    game.IntentionalWalkOn = intentional;
    Walk();
    EXPECT_EQ(game.PlayNotation, intentional ? "Int BB" : "BB");
    EXPECT_EQ(game.GameAtBats(1, 1), -1);  // the driver adds the at-bat afterwards
    EXPECT_EQ(game.GameAtBatsVsRight(1, 1), -1);
    EXPECT_EQ(game.GameWalks(1, 1), 1);
    EXPECT_EQ(game.GameWalksVsRight(1, 1), 1);
    EXPECT_EQ(game.GameWalksAllowed(10, 2), 1);
  }
}

// The last code of a message picks the kind of walk, 02 for an intentional one, and the asterisk
// is replaced by the batter's name.
TEST_F(WalksStrikeoutsTest, WalkNarrationByKind) {
  LoadMessages(
      {{"18", "0", "0", "01", "* walks."}, {"18", "0", "0", "02", "* walked on purpose."}});
  game.PlayDelay = 2;
  game.IntentionalWalkOn = true;
  Walk();
  EXPECT_EQ(Queued(), (std::vector<std::string>{"Bat1 walked on purpose."}));
}

TEST_F(WalksStrikeoutsTest, HitBatsman) {
  // A left-handed pitcher moves the at-bat correction to the split against left-handers.
  Player(10, 2).PlayerHand = "L";
  game.BatterId = 1;
  Bases(4, 0, 0);
  HitByPitch();
  EXPECT_EQ(game.PlayNotation, "HBP");
  EXPECT_EQ(game.RunnerOnSecond, 4);
  EXPECT_EQ(game.RunnerOnFirst, 1);
  EXPECT_EQ(game.GameHitByPitch(1, 1), 1);
  EXPECT_EQ(game.GameHitBatsmen(10, 2), 1);
  EXPECT_EQ(game.GameAtBatsVsLeft(1, 1), -1);
  // Two digits each for the pitcher's slot, 10, and the batter's, 01.
  EXPECT_EQ(game.HitBatsmanList[2], "1001");
  EXPECT_EQ(simCounters.SimHitByPitch, 1);
}

// With first base taken and nobody out the batter may not run, so the draw of 0, which would
// otherwise mean a wild pitch, is left unused.
TEST_F(WalksStrikeoutsTest, StrikeoutWithARunnerOnNeverDropsTheThirdStrike) {
  Bases(4, 0, 0);
  Script({0.0f});
  StrikeOut();
  EXPECT_EQ(game.PlayNotation, "K");
  EXPECT_EQ(game.Outs, 1);
  EXPECT_EQ(game.GameStrikeouts(1, 1), 1);
  EXPECT_EQ(game.GamePitcherStrikeouts(10, 2), 1);
  EXPECT_EQ(game.GameOutsPitched(10, 2), 1);
  EXPECT_EQ(Putouts(2), 1);
  EXPECT_EQ(DrawsLeft(), 1u);  // no draw for a dropped third strike
}

TEST_F(WalksStrikeoutsTest, DroppedThirdStrike) {
  leagues.LeagueWalkRate[2] = 0.08f;
  const PlayerRecord& p = Player(10, 2);
  // The pitcher's walks per plate appearance are set against the league's rate, then scaled: an
  // average pitcher has .017 / 9, about .0019. The expression repeats the expected formula, so the
  // two must be changed together.
  const float wild =
      static_cast<float>(p.DatWalks) /
      EstimatePlateAppearances(p.DatAtBatsOrInnings, p.DatHits, p.DatWalks, p.DatStrikeouts) /
      0.08f * 0.017f / 9.0f;
  // The passed-ball band lies directly above the wild-pitch band. Its width grows with the
  // catcher's errors: a .990 fielder would give .03 x .01 = .0003.
  const float passed = 0.03f * (1 - FieldingPct(1));
  struct Case {
    float u;
    const char* notation;
    long outs;
  };
  // One draw decides among three bands: 0 falls in the wild pitch, the middle of the next band in
  // the passed ball, and .01 above both in a plain strikeout.
  const Case cases[] = {
      {0.0f, "K-DTS WP", 2},
      {wild + passed / 2, "K-DTS PB", 2},
      {wild + passed + 0.01f, "K", 3},
  };
  for (const Case& c : cases) {
    SetUp();
    leagues.LeagueWalkRate[2] = 0.08f;
    // Two outs make the difference visible: a batter who reaches leaves the count at 2, an
    // ordinary strikeout ends the half inning with 3.
    game.Outs = 2;
    Script({c.u});
    StrikeOut();
    EXPECT_EQ(game.PlayNotation, c.notation) << c.u;
    EXPECT_EQ(game.Outs, c.outs) << c.u;
    EXPECT_EQ(game.GameStrikeouts(1, 1), 1) << c.u;  // the strikeout stays counted
    const bool reached = c.outs == 2;
    EXPECT_EQ(game.RunnerOnFirst, reached ? 1 : 0) << c.u;
    EXPECT_EQ(Putouts(2), reached ? 0 : 1) << c.u;
    EXPECT_EQ(game.GameOutsPitched(10, 2), reached ? 0 : 1) << c.u;
    if (reached) {
      // The minus sign marks the run as unearned while still naming pitcher 10.
      EXPECT_EQ(game.ResponsiblePitcher[1], -10);  // his run would be unearned
    }
  }
  // The last case was a plain strikeout, which must add nobody to the wild-pitch list.
  EXPECT_EQ(game.WildPitchList[2], "");
}

TEST_F(WalksStrikeoutsTest, DroppedThirdStrikeListsTheWildPitcherOrTheCatcher) {
  leagues.LeagueWalkRate[2] = 0.08f;
  Script({0.0f});
  StrikeOut();
  EXPECT_EQ(game.WildPitchList[2], "10");
  SetUp();
  // Without walks the wild-pitch band has no width, so the same draw of 0 now falls in the passed
  // ball and the catcher's slot, 01, is listed.
  Player(10, 2).DatWalks = 0;  // no walks: only a passed ball can let him reach
  Script({0.0f});
  StrikeOut();
  EXPECT_EQ(game.PlayNotation, "K-DTS PB");
  EXPECT_EQ(game.PassedBallList[2], "01");
}

TEST_F(WalksStrikeoutsTest, DroppedThirdStrikeWithoutALeagueWalkRateIsNoCertainty) {
  // An unloaded league: the built-in walk rate stands in, so the wild-pitch
  // chance stays small instead of infinite.
  Script({0.5f});
  StrikeOut();
  EXPECT_EQ(game.PlayNotation, "K");
}

TEST_F(WalksStrikeoutsTest, StrikeoutNarration) {
  LoadMessages({{"19", "0", "1", "01", "Swing..."},
                {"19", "0", "2", "01", "* goes down swinging."},
                {"19", "0", "1", "02", "Looking..."},
                {"19", "0", "2", "02", "* caught looking."}});
  game.PlayDelay = 1;
  // The runner on first rules out the dropped third strike and its draw, so .7 goes to the choice
  // of swinging or looking.
  Bases(4, 0, 0);
  Script({0.7f, 0.0f, 0.0f});  // detail 02, then the two alternatives
  StrikeOut();
  EXPECT_EQ(Queued(), (std::vector<std::string>{"Looking...", "Bat1 caught looking."}));
  SetUp();
  game.PlayDelay = 1;
  // With the hit-and-run on, the strikeout is told in two lines that are not among the messages
  // loaded above.
  game.HitAndRunOn = true;
  Bases(4, 0, 0);
  StrikeOut();
  EXPECT_EQ(Queued(), (std::vector<std::string>{"Swing and a miss!", "Struck him out!"}));
}

}  // namespace
