// Caught balls in the air: the line-drive double play, the catch and the
// tag-ups, by the computer's rule and by a person's answer.
#include <gtest/gtest.h>

#include "plays/play_fixture.h"

namespace {

// The tests put runners, outs and the fielder into the shared game, queue random draws with Script
// where a play needs them, call FLY and compare the state it leaves. A runner is known by his
// batting slot, so 4, 5 and 6 start on first, second and third; side 1 bats and side 2 fields.
// FLY's first argument is true for the line drives and its third for a deep fly.
class FlyBallsTest : public PlayFixture {
 protected:
  // The catch at `position`, as the ball-in-play procedure hands it over:
  // the fielder's digit and his putout already made.
  static void Caught(long position) {
    game.BallLocation = position;
    game.PlayNotation = std::to_string(position);
  }
};

// With runners on first and second the middle infielders double off the man on second, and runner
// 4 keeps first. For the third baseman the draw decides: 0.3 gets the runner and 0.7 does not,
// unless the hit-and-run had him moving, when 0.7 is enough too.
TEST_F(FlyBallsTest, LineDriveDoublePlays) {
  struct Case {
    const char* what;
    long position, r1, r2;
    float u;
    bool hitAndRun;
    const char* notation;
    long a1, a2, outs;
  };
  const Case cases[] = {
      {"shortstop doubles the runner off second", 6, 4, 5, 0.9f, false, "6-4 DP!", 4, 0, 2},
      {"second baseman doubles him off second", 4, 4, 5, 0.9f, false, "4-6 DP!", 4, 0, 2},
      {"first baseman alone", 3, 4, 0, 0.9f, false, "3UN DP!", 0, 0, 2},
      {"third baseman to first", 5, 4, 0, 0.3f, false, "5-3 DP!", 0, 0, 2},
      {"third baseman, the runner got back", 5, 4, 0, 0.7f, false, "5", 4, 0, 1},
      {"third baseman, hit-and-run runner", 5, 4, 0, 0.7f, true, "5-3 DP!", 0, 0, 2},
      {"the pitcher never doubles anybody off", 1, 4, 5, 0.1f, false, "1", 4, 5, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Bases(c.r1, c.r2, 0);
    game.HitAndRunOn = c.hitAndRun;
    Caught(c.position);
    Script({c.u});
    FLY(true, false, false, "01");
    EXPECT_EQ(game.PlayNotation, c.notation) << c.what;
    EXPECT_EQ(game.RunnerOnFirst, c.a1) << c.what;
    EXPECT_EQ(game.RunnerOnSecond, c.a2) << c.what;
    EXPECT_EQ(game.Outs, c.outs) << c.what;
    const bool doublePlay = c.outs == 2;
    EXPECT_EQ(game.TeamDoublePlays[2], doublePlay ? 1 : 0) << c.what;
    // FLY itself credits the pitcher only with the second out. After a plain catch Outs is 1, yet
    // this count stays 0.
    EXPECT_EQ(game.GameOutsPitched(10, 2), doublePlay ? 1 : 0) << c.what;
  }
}

TEST_F(FlyBallsTest, FirstBasemansOwnDoublePlayCreditsHimTwice) {
  Bases(4, 0, 0);
  Caught(3);
  // The first baseman bats second for side 2, hence slot 2, side 2, position 3. Setting the putout
  // by hand lets the test see that the double play adds to it: 1 + 1 = 2, with an assist besides.
  game.GamePutouts(2, 2, 3) = 1;  // the catch
  Script({0.9f});
  FLY(true, false, false, "01");
  EXPECT_EQ(Putouts(3), 2);
  EXPECT_EQ(Assists(3), 1);
}

// The catch is already the third out, so the runner on second stays where he was and the notation
// gains no "DP!".
TEST_F(FlyBallsTest, NoDoublePlayWithTwoOut) {
  Bases(4, 5, 0);
  game.Outs = 2;
  Caught(6);
  FLY(true, false, false, "01");
  EXPECT_EQ(game.PlayNotation, "6");
  EXPECT_EQ(game.Outs, 3);
  EXPECT_EQ(game.RunnerOnSecond, 5);
}

TEST_F(FlyBallsTest, ThirdOutEndsThePlay) {
  Bases(0, 0, 6);
  game.Outs = 2;
  Caught(8);
  // This draw must still be there at the end. The fly is deep, which with fewer outs would bring
  // runner 6 home, so the test shows that FLY stops at the third out before it looks at the
  // tag-up.
  Script({0.0f});
  FLY(false, false, true, "01");
  EXPECT_EQ(game.RunnerOnThird, 6);
  EXPECT_EQ(game.TeamRuns[1], 0);
  EXPECT_EQ(DrawsLeft(), 1u);
}

// The first draw is the throw and the second the computer's decision. Both are used up even when
// the runner stays, so a new draw in this path shifts the later ones. Speed 1 with 0.1 and 0.9 is
// sent and thrown out; with 0.1 and 0.0 he is held. A deep fly or an infield catch takes no draw
// at all.
TEST_F(FlyBallsTest, TagUpFromThirdByTheComputer) {
  struct Case {
    const char* what;
    long position, speed, outs;
    bool deep;
    std::vector<float> draws;
    const char* notation;
    long runs, outsAfter, r3;
  };
  const Case cases[] = {
      {"deep: he scores without a throw", 8, 5, 0, true, {}, "8 SACF", 1, 1, 0},
      {"infield catch: he holds", 6, 9, 0, true, {}, "6", 0, 1, 6},
      {"fast runner, normal fly: never out", 9, 9, 0, false, {0.0f, 0.0f}, "9 SACF", 1, 1, 0},
      {"slow runner thrown out", 8, 1, 0, false, {0.1f, 0.9f}, "8", 0, 2, 0},
      {"slow runner stays", 8, 1, 0, false, {0.1f, 0.0f}, "8", 0, 1, 6},
  };
  for (const Case& c : cases) {
    SetUp();
    Bases(0, 0, 6);
    Player(6, 1).Speed = c.speed;
    game.Outs = c.outs;
    Caught(c.position);
    Script(c.draws);
    FLY(false, false, c.deep, "01");
    EXPECT_EQ(game.PlayNotation, c.notation) << c.what;
    EXPECT_EQ(game.TeamRuns[1], c.runs) << c.what;
    EXPECT_EQ(game.Outs, c.outsAfter) << c.what;
    EXPECT_EQ(game.RunnerOnThird, c.r3) << c.what;
    EXPECT_EQ(DrawsLeft(), 0u) << c.what;
  }
}

// Two messages could announce the run, "and * scores!" and "* scores."; only the first may be
// queued. The deep flag is false here, so the depth has to come from the queued text "A deep fly
// to left".
TEST_F(FlyBallsTest, SacrificeFlyIsNoAtBatAndAnnouncesItsRunOnce) {
  LoadMessages({{"06", "0", "3", "00", "Caught."},
                {"17", "0", "0", "03", "* tags..."},
                {"17", "0", "0", "04", "and * scores!"},
                {"15", "0", "0", "07", "* scores."}});
  game.PlayDelay = 1;
  Bases(0, 0, 6);
  Caught(7);
  plays.FirstBallLine = 1;
  game.PlayByPlayQueue[1] = "A deep fly to left";
  game.PendingPlayByPlay = 1;
  FLY(false, false, false, "01");
  EXPECT_EQ(game.GameSacFlies(1, 1), 1);
  // The at-bat is taken back, not merely left uncharged: with none counted beforehand, the total
  // and the count against right-handers both come to -1.
  EXPECT_EQ(game.GameAtBats(1, 1), -1);
  EXPECT_EQ(game.GameAtBatsVsRight(1, 1), -1);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"A deep fly to left", "Caught.", "Bat6 tags...",
                                                "and Bat6 scores!"}));
}

// Speed 1 with the draws 0.1 and 0.9 sends the runner into an out. The batter's notation stays
// "8", while the runner's out goes into the separate RunnerOut fields, where base 4 is home plate.
TEST_F(FlyBallsTest, OutAtThePlateIsLoggedForTheRunner) {
  Bases(4, 0, 6);
  Player(6, 1).Speed = 1;
  Caught(8);
  Script({0.1f, 0.9f});
  FLY(false, false, false, "01");
  EXPECT_EQ(game.PlayNotation, "8");
  EXPECT_EQ(game.RunnerOutId, 6);
  EXPECT_EQ(game.RunnerOutNotation, "8-2 DP");
  EXPECT_EQ(game.RunnerOutBase, 4);
  EXPECT_EQ(game.RunnerOnSecond, 4);  // the runner on first moves up on the throw
  EXPECT_EQ(Putouts(2), 1);
  EXPECT_EQ(Assists(8), 1);
  EXPECT_EQ(game.TeamDoublePlays[2], 1);
}

// The word "along" contains "long", which would read as a deep fly. FirstBallLine = 2 makes the
// search start at the ball's own line.
TEST_F(FlyBallsTest, TheHitAndRunLineIsNotReadAsTheFly) {
  // The runner-goes line queued before the ball says "along": it is not the
  // ball's own first line and must not send the runner home untouched.
  LoadMessages({{"06", "0", "3", "00", "Caught."}});
  game.PlayDelay = 1;
  Bases(0, 0, 6);
  Player(6, 1).Speed = 1;
  game.PlayByPlayQueue[1] = "The runner goes along with the pitch";
  game.PlayByPlayQueue[2] = "A fly to center";
  game.PendingPlayByPlay = 2;
  plays.FirstBallLine = 2;
  Caught(8);
  Script({0.0f, 0.1f, 0.0f});  // the catch line; the throw beats him; he stays
  FLY(false, false, false, "01");
  EXPECT_EQ(game.TeamRuns[1], 0);
  EXPECT_EQ(game.RunnerOnThird, 6);
}

// The old text is still in slot 1, but PendingPlayByPlay = 0 says nothing is queued. If it were
// read as a deep fly, even this runner of speed 1 would score without a throw.
TEST_F(FlyBallsTest, AStaleLineOfAnEarlierPitchIsNotRead) {
  LoadMessages({{"06", "0", "3", "00", "~"}});
  game.PlayDelay = 1;
  Bases(0, 0, 6);
  Player(6, 1).Speed = 1;
  game.PlayByPlayQueue[1] = "A long drive to center";  // from an earlier pitch
  game.PendingPlayByPlay = 0;
  plays.FirstBallLine = 1;
  Caught(8);
  Script({0.0f, 0.1f, 0.0f});
  FLY(false, false, false, "01");
  EXPECT_EQ(game.TeamRuns[1], 0);
}

// The first draw settles the throw to third: 0.0 is an out, 0.5 is safe. With one out before the
// catch both draws are still made, but the runner holds. A fly to left, or one that is not deep,
// ends the matter before any draw.
TEST_F(FlyBallsTest, TagUpFromSecond) {
  struct Case {
    const char* what;
    long position, speed, outs;
    bool deep;
    std::vector<float> draws;
    long r2, r3, outsAfter;
  };
  const Case cases[] = {
      {"deep to right, fast runner safe", 9, 9, 0, true, {0.5f, 0.9f}, 0, 5, 1},
      {"thrown out at third", 8, 9, 0, true, {0.0f, 0.9f}, 0, 0, 2},
      {"never with the catch the second out", 8, 9, 1, true, {0.5f, 0.9f}, 5, 0, 2},
      {"never on a fly to left", 7, 9, 0, true, {}, 5, 0, 1},
      {"no deep draw: he stays", 9, 9, 0, false, {}, 5, 0, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Bases(0, 5, 0);
    Player(5, 1).Speed = c.speed;
    game.Outs = c.outs;
    Caught(c.position);
    Script(c.draws);
    FLY(false, false, c.deep, "01");
    EXPECT_EQ(game.RunnerOnSecond, c.r2) << c.what;
    EXPECT_EQ(game.RunnerOnThird, c.r3) << c.what;
    EXPECT_EQ(game.Outs, c.outsAfter) << c.what;
    EXPECT_EQ(DrawsLeft(), 0u) << c.what;
  }
  // The runner thrown out at third gets his own entry.
  SetUp();
  // Speed stays at the fixture's default here. As at the plate, the out goes into the RunnerOut
  // fields, and the third baseman gets the putout.
  Bases(0, 5, 0);
  Caught(8);
  Script({0.0f, 0.9f});
  FLY(false, false, true, "01");
  EXPECT_EQ(game.RunnerOutNotation, "8-5 DP");
  EXPECT_EQ(game.RunnerOutBase, 3);
  EXPECT_EQ(Putouts(5), 1);
}

// The person's "y" replaces the computer's decision draw, so only two draws are scripted. The
// throw's 0.9 lies above the 0.33 chance of an out, so the runner scores.
TEST_F(FlyBallsTest, APersonIsAskedTheTagUp) {
  game.ComputerManages[1] = false;
  Bases(0, 0, 6);
  Player(6, 1).Speed = 9;
  Caught(8);
  device.Type("y");
  // The catch line's alternative; the throw, which does not beat him.
  Script({0.0f, 0.9f});
  // Shallow texts: 60 - 3 x 9 = 33 % out, shown as 67.0 %.
  LoadMessages({{"06", "0", "3", "00", "Caught."}});
  game.PlayDelay = 1;
  game.PlayByPlayQueue[1] = "A little looper to center";
  game.PendingPlayByPlay = 1;
  plays.FirstBallLine = 1;
  FLY(false, false, false, "01");
  EXPECT_EQ(game.TeamRuns[1], 1);
  bool asked = false;
  // The screen is checked at every wait, since the question need not be on display at the last
  // one.
  for (size_t w = 0; w < device.WaitCount(); ++w) {
    asked =
        asked || device.WaitRow(w, 10).find(" Tag-up at 3rd? [y/N]  (67.0%)") != std::string::npos;
  }
  EXPECT_TRUE(asked);
}

// AutoCoach takes the computer's path although a person manages side 1. The 0.0 gives
// RandomInt(10) = 1, so the sum is 1 + 0 + 9 = 10, and the runner goes.
TEST_F(FlyBallsTest, AutoCoachAnswersForThePerson) {
  game.ComputerManages[1] = false;
  settings.AutoCoach = true;
  Bases(0, 0, 6);
  Player(6, 1).Speed = 9;
  Caught(8);
  Script({0.9f, 0.0f});            // the throw; the computer's RandomInt(10) + 0 + 9 >= 8
  FLY(false, false, false, "01");  // no key is scripted: a question would throw
  EXPECT_EQ(game.TeamRuns[1], 1);
}

// Only the lead runner is named: with 4 and 5 on base the line is about Bat5. The hit-and-run flag
// makes no difference, and with the bases empty the line is left out.
TEST_F(FlyBallsTest, HurriesBackOnlyForARunnerOnBase) {
  LoadMessages({{"06", "0", "3", "00", "Caught."}, {"31", "0", "0", "08", "* hurries back."}});
  game.PlayDelay = 1;
  struct Case {
    long r1, r2;
    bool hitAndRun;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {0, 0, false, {"Caught."}},
      {4, 0, true, {"Caught.", "Bat4 hurries back."}},
      {4, 5, true, {"Caught.", "Bat5 hurries back."}},
      {4, 0, false, {"Caught.", "Bat4 hurries back."}},
  };
  for (const Case& c : cases) {
    // SetUp is not called between cases, so the queue and the outs are reset by hand. Otherwise
    // lines would pile up, and the third catch would be the third out.
    game.PendingPlayByPlay = 0;
    game.Outs = 0;
    Bases(c.r1, c.r2, 0);
    game.HitAndRunOn = c.hitAndRun;
    Caught(7);
    FLY(false, false, false, "01");
    EXPECT_EQ(Queued(), c.lines) << c.r1 << c.r2 << c.hitAndRun;
  }
}

}  // namespace
