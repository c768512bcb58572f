// Ground balls: the play by the base situation, the fielder and scripted
// draws, against the runners, outs, notation, runs and credits.
#include "plays/ground_balls.h"

#include <gtest/gtest.h>

#include <functional>

#include "plays/play_fixture.h"

namespace {

// Tests set the bases and outs, mark the fielder with Fielded, script the draws and call Ground,
// which takes no arguments and works on the shared game alone. The first draw in a script is for
// colour narration, and with a runner on third a RandomInt(5) draw comes before the variety. The
// rest depend on the play chosen, so the order of a script is as much a part of a case as its
// values.
class GroundBallsTest : public PlayFixture {
 protected:
  // The ball fielded cleanly at `position`, as the ball-in-play procedure
  // hands it over.
  static void Fielded(long position) {
    game.BallLocation = position;
    game.PlayNotation = std::to_string(position);
  }
};

// Half is high enough to switch colour off; the slow-roller test uses 0.05 to switch it on.
constexpr float kNo = 0.5f;     // colour narration off
constexpr float kCatch = 0.0f;  // the throw is held, no error
// Just under 1, because a throw is dropped only at the very top of the draw's range.
constexpr float kDrop = 0.9999999f;

// Cases fill this by position, so the order of the fields matters. The hook `more` comes before
// `setup`, which is why a case that needs only `setup` passes an empty lambda first.
struct GroundCase {
  const char* what;
  long r1, r2, r3, outs, position;
  std::vector<float> draws;
  const char* notation;
  long a1, a2, a3;  // runners after (batter slot 1; runners 4, 5, 6)
  long outsAfter, runs;
  // The count is relative to an out already credited to the pitcher: 0 for one out on the play, +1
  // for a double play, and -1 when nobody is out and the credit has to be taken back.
  long outsPitched;  // change of the pitcher's outs by the ground ball itself
  std::function<void()> more = nullptr;
  std::function<void()> setup = nullptr;
};

TEST_F(GroundBallsTest, PlaysByBaseSituation) {
  const float v1 = 0.0f;  // variety 01 / RandomInt 1
  // 0.9 x 5 = 4.5, cut to 4, plus 1 gives 5.
  const float r5 = 0.9f;  // RandomInt(5) = 5
  const GroundCase cases[] = {
      {"routine out at short",
       0,
       0,
       0,
       0,
       6,
       {kNo, v1, kCatch},
       "6-3",
       0,
       0,
       0,
       1,
       0,
       0,
       [] {
         EXPECT_EQ(Assists(6), 1);
         EXPECT_EQ(Putouts(3), 1);
       }},
      {"first baseman alone",
       0,
       0,
       0,
       0,
       3,
       {kNo, v1, 0.1f},
       "3UN",
       0,
       0,
       0,
       1,
       0,
       0,
       [] {
         // The last draw picks how the out is made: 0.1 keeps the ball with the first baseman, who
         // gets a putout and no assist, while 0.9 in the next case sends it to the pitcher.
         EXPECT_EQ(Putouts(3), 1);
         EXPECT_EQ(Assists(3), 0);
       }},
      {"first baseman flips to the pitcher",
       0,
       0,
       0,
       0,
       3,
       {kNo, v1, 0.9f},
       "3-1",
       0,
       0,
       0,
       1,
       0,
       0,
       [] {
         EXPECT_EQ(Putouts(3), 0);
         EXPECT_EQ(Assists(3), 1);
         EXPECT_EQ(Putouts(1), 1);
       }},
      {"runner on second moves up on a ball to second",
       0,
       5,
       0,
       0,
       4,
       {kNo, v1, kCatch},
       "4-3",
       0,
       0,
       5,
       1,
       0,
       0},
      {"runner on second holds on a ball to short",
       0,
       5,
       0,
       0,
       6,
       {kNo, v1, kCatch},
       "6-3",
       0,
       5,
       0,
       1,
       0,
       0},
      {"throw dropped at first",
       0,
       5,
       0,
       0,
       6,
       {kNo, v1, kDrop},
       "6/E-3",
       1,
       0,
       5,
       0,
       0,
       -1,
       [] {
         // The pitcher's number 10 is stored negated for a batter who is on base through an error,
         // under his batting slot 1. Runner 5 also takes third here, though he holds at second
         // when the same throw is caught.
         EXPECT_EQ(game.ResponsiblePitcher[1], -10);
         EXPECT_EQ(game.TeamErrors[2], 1);
         EXPECT_EQ(game.GameErrors(2, 2), 1);  // the first baseman bats second
       }},
      {"two out: the runner on third never goes",
       0,
       0,
       6,
       2,
       6,
       {kNo, r5, v1, kCatch},
       "6-3",
       0,
       0,
       6,
       3,
       0,
       0},
      {"a slow runner holds",
       0,
       0,
       6,
       0,
       6,
       {kNo, v1, v1, kCatch},
       "6-3",
       0,
       0,
       6,
       1,
       0,
       0,
       [] {},
       [] { Player(6, 1).Speed = 1; }},
      {"the run scores on the out at first",
       0,
       0,
       6,
       0,
       6,
       {kNo, r5, v1, kCatch},
       "6-3",
       0,
       0,
       0,
       1,
       1,
       0,
       [] { EXPECT_EQ(game.GameRbi(1, 1), 1); }},
      {"infield in: out at the plate",
       0,
       0,
       6,
       1,
       6,
       {kNo, r5, v1},
       "6-2 FC",
       1,
       0,
       0,
       2,
       0,
       0,
       [] {
         EXPECT_EQ(Putouts(2), 1);
         EXPECT_EQ(Assists(6), 1);
       },
       [] {
         // With the infield in, the throw goes home, and even speed 9 does not save the runner.
         // The batter reaches first on the fielder's choice.
         game.InfieldTightOn = true;
         Player(6, 1).Speed = 9;
       }},
      {"play at the plate: everybody safe",
       0,
       0,
       6,
       0,
       6,
       {kNo, r5, v1, 0.5f},
       "Safe on FC",
       1,
       0,
       0,
       0,
       1,
       -1,
       [] {},
       [] {
         // Bases, outs, fielder and the first three draws match the case where the run scores on
         // the out at first. The ninth inning alone makes the defence throw home, and the 0.5
         // leaves everybody safe, so the pitcher's out is taken back.
         game.Inning = 9;
         game.ScoreboardColumn = 9;
       }},
      {"play at the plate: the pitcher always gets him",
       0,
       0,
       6,
       1,
       1,
       {kNo, r5, v1, 0.9f},
       "1-2 FC",
       1,
       0,
       0,
       2,
       0,
       0,
       [] {},
       [] {
         // A runner of speed 9 and a draw of 0.9 are still not enough when the pitcher fields the
         // ball.
         game.Inning = 9;
         game.ScoreboardColumn = 9;
         Player(6, 1).Speed = 9;
       }},
      {"double play 4-6-3",
       4,
       0,
       0,
       0,
       4,
       {kNo, v1, 0.99f, v1, 0.5f},
       "4-6-3 DP",
       0,
       0,
       0,
       2,
       0,
       1,
       [] {
         // The shortstop is the pivot: he gets a putout for the force at second and an assist for
         // the relay to first.
         EXPECT_EQ(game.GameGidp(1, 1), 1);
         EXPECT_EQ(game.TeamDoublePlays[2], 1);
         EXPECT_EQ(Putouts(6), 1);
         EXPECT_EQ(Assists(6), 1);
         EXPECT_EQ(Assists(4), 1);
         EXPECT_EQ(Putouts(3), 1);
       }},
      {"double play with first and third, nobody out: the run scores, no RBI",
       4,
       0,
       6,
       0,
       6,
       {kNo, r5, v1, 0.99f, v1},
       "6-4-3 DP",
       0,
       0,
       0,
       2,
       1,
       1,
       [] { EXPECT_EQ(game.GameRbi(1, 1), 0); }},
      {"double play with first and third, one out: the inning is over",
       4,
       0,
       6,
       1,
       6,
       {kNo, r5, v1, 0.99f, v1},
       "6-4-3 DP",
       0,
       0,
       0,
       3,
       0,
       1},
      {"first baseman's double play",
       4,
       0,
       0,
       0,
       3,
       {kNo, v1, 0.99f, v1},
       "3-6-3 DP",
       0,
       0,
       0,
       2,
       0,
       1},
      {"step on third and throw to first",
       4,
       5,
       0,
       0,
       5,
       {kNo, v1, 0.99f, v1, 0.1f},
       "5UN-3 DP",
       0,
       4,
       0,
       2,
       0,
       1,
       [] {
         // Stepping on the bag is the third baseman's putout and his throw is the assist. Runner 5
         // is the one forced, so runner 4 ends up on second.
         EXPECT_EQ(Putouts(5), 1);
         EXPECT_EQ(Assists(5), 1);
       }},
      {"bases loaded, the pitcher goes home to first",
       4,
       5,
       6,
       0,
       1,
       {kNo, r5, v1, 0.99f, v1},
       "1-2-3 DP!",
       0,
       4,
       5,
       2,
       0,
       1,
       [] {
         // The force at home removes runner 6, so no run counts. Runners 4 and 5 each move up one
         // base, and the catcher gets both a putout and an assist.
         EXPECT_EQ(Putouts(2), 1);
         EXPECT_EQ(Assists(2), 1);
       }},
      {"force at second",
       4,
       0,
       0,
       0,
       6,
       {kNo, v1, 0.0f, 0.1f, 0.5f, kCatch, 0.1f},
       "6-4 F",
       1,
       0,
       0,
       1,
       0,
       0,
       [] {
         // After the variety, 0.0 rules out the double play, 0.1 chooses the force, 0.5 means the
         // shortstop does not take it alone, and kCatch holds the ball at the bag. The closing 0.1
         // means no relay to first; the next case has 0.9 there and the relay is thrown.
         EXPECT_EQ(Putouts(4), 1);
         EXPECT_EQ(Assists(6), 1);
       }},
      {"force at second, the relay into the dugout",
       4,
       0,
       0,
       0,
       6,
       {kNo, v1, 0.0f, 0.1f, 0.5f, kCatch, 0.9f, kDrop},
       "6-4 F/E-4",
       0,
       1,
       0,
       1,
       0,
       0,
       [] {
         // The force has already been made, so the out stands. The wild relay only lets the batter
         // go on to second, and it is counted as an advance error.
         EXPECT_EQ(game.HalfAdvanceErrors, 1);
         EXPECT_EQ(game.GameErrors(3, 2), 1);  // the second baseman bats third
       }},
      {"force dropped at the bag: everybody safe",
       4,
       0,
       0,
       0,
       6,
       {kNo, v1, 0.0f, 0.1f, 0.5f, kDrop},
       "6/E-4",
       1,
       4,
       0,
       0,
       0,
       -1,
       [] { EXPECT_EQ(game.ResponsiblePitcher[4], -10); }},
      {"two out, the pitcher: out at first, runners move up",
       4,
       0,
       0,
       2,
       1,
       {kNo, v1, 0.9f, 0.0f},
       "1-3",
       0,
       4,
       0,
       3,
       0,
       0},
      {"bases loaded, one out, infield in: force at the plate",
       4,
       5,
       6,
       1,
       6,
       {kNo, r5, v1, 0.0f},
       "6-2 FO",
       1,
       4,
       5,
       2,
       0,
       0,
       [] {},
       [] { game.InfieldTightOn = true; }},
      {"bases loaded, one out, play at the plate: the double play fails",
       4,
       5,
       6,
       1,
       6,
       {kNo, r5, v1, 0.0f, 0.9f, 0.9f, 0.5f, kCatch},
       "6-4 F",
       1,
       0,
       5,
       2,
       1,
       0,
       [] {},
       [] {
         // The same bases and outs as the case before, but with the infield back in the eighth.
         // The double play fails at 0.0, only runner 4 is forced at second, and the run scores
         // while runner 5 reaches third.
         game.Inning = 8;
         game.ScoreboardColumn = 8;
       }},
  };
  for (const GroundCase& c : cases) {
    SetUp();
    Bases(c.r1, c.r2, c.r3);
    game.Outs = c.outs;
    // The hook runs after SetUp, Bases and Outs, so what it sets is not wiped, and before Ground
    // reads it.
    if (c.setup) c.setup();
    Fielded(c.position);
    Script(c.draws);
    Ground();
    EXPECT_EQ(game.PlayNotation, c.notation) << c.what;
    EXPECT_EQ(game.RunnerOnFirst, c.a1) << c.what;
    EXPECT_EQ(game.RunnerOnSecond, c.a2) << c.what;
    EXPECT_EQ(game.RunnerOnThird, c.a3) << c.what;
    EXPECT_EQ(game.Outs, c.outsAfter) << c.what;
    EXPECT_EQ(game.TeamRuns[1], c.runs) << c.what;
    EXPECT_EQ(game.GameOutsPitched(10, 2), c.outsPitched) << c.what;
    // A play that makes fewer draws than scripted fails here, even if its result happens to be
    // right.
    EXPECT_EQ(DrawsLeft(), 0u) << c.what;
    if (c.more) c.more();
  }
}

TEST_F(GroundBallsTest, DoublePlayChanceBySpeed) {
  // x = (5 + speed) / 17, at least .375: the double play needs a draw above it.
  struct Case {
    long speed;
    float draw;
    bool doublePlay;
  };
  // Speed 1 gives 6/17 = 0.353, so the floor of 0.375 applies and the draws lie just either side
  // of it. Speed 9 gives 14/17, about 0.824, well above the floor.
  const Case cases[] = {{1, 0.376f, true},
                        {1, 0.374f, false},
                        {9, 14 / 17.0f + 0.001f, true},
                        {9, 14 / 17.0f - 0.001f, false}};
  for (const Case& c : cases) {
    SetUp();
    Player(1, 1).Speed = c.speed;
    Bases(4, 0, 0);
    Fielded(4);
    // The third value is the one under test. The values after it serve whichever branch follows,
    // the double play or a single out, and some may be left over, so DrawsLeft is not checked.
    Script({kNo, 0.0f, c.draw, 0.0f, 0.5f, 0.9f, 0.9f, 0.0f});
    Ground();
    EXPECT_EQ(game.Outs == 2, c.doublePlay) << c.speed << " " << c.draw;
  }
}

// The 0.9999 lies above even the 14/17 that speed 9 would need, so a high draw alone cannot bring
// a double play. The defence takes the out at first, and runner 4 is already on second.
TEST_F(GroundBallsTest, NeverADoublePlayOnAHitAndRun) {
  game.HitAndRunOn = true;
  Bases(4, 0, 0);
  Fielded(6);
  Script({kNo, 0.0f, 0.9999f, 0.0f});
  Ground();
  EXPECT_EQ(game.PlayNotation, "6-3");
  EXPECT_EQ(game.Outs, 1);
  EXPECT_EQ(game.RunnerOnSecond, 4);
}

TEST_F(GroundBallsTest, FlipReadFromThisPlaysNarrationOnly) {
  // "HE FLIPS" in a line of an earlier pitch that is no longer queued must
  // not make the play "3-1".
  LoadMessages({{"02", "3", "1", "00", "Grounder to first..."},
                {"02", "3", "2", "00", "~"},
                {"02", "3", "3", "00", "~"}});
  game.PlayDelay = 1;
  // Slot 2 lies just past "Grounder to first...", the one real sentence among this play's
  // messages. A search that ran beyond the queued lines would find the flip there.
  game.PlayByPlayQueue[2] = "He flips to the pitcher!";  // left from before
  game.PendingPlayByPlay = 0;
  plays.FirstBallLine = 1;
  Fielded(3);
  Script({kNo, 0.0f, 0.0f});
  Ground();
  EXPECT_EQ(game.PlayNotation, "3UN");
}

// The text overrides the draws. In the case without narration 0.1 already means the first baseman
// alone, so the 0.0 values here could not give "3-1" without the words "He flips".
TEST_F(GroundBallsTest, FlipReadFromTheNarration) {
  LoadMessages({{"02", "3", "1", "00", "Grounder to first..."},
                {"02", "3", "2", "00", "He flips to Arm..."},
                {"02", "3", "3", "00", "Got him."}});
  game.PlayDelay = 1;
  plays.FirstBallLine = 1;
  Fielded(3);
  Script({kNo, 0.0f, 0.0f, 0.0f, 0.0f});
  Ground();
  EXPECT_EQ(game.PlayNotation, "3-1");
  EXPECT_EQ(Putouts(1), 1);
}

// Two varieties of the slow roller are loaded, each of two lines, so the choice shows in the text.
// The new pair must take the place of the first two lines, not follow them.
TEST_F(GroundBallsTest, SlowRollerReplacesTheLastTwoLines) {
  LoadMessages({{"03", "6", "1", "01", "A slow roller to short..."},
                {"03", "6", "2", "01", "He charges it..."},
                {"03", "6", "1", "02", "Chopper, bare-handed..."},
                {"03", "6", "2", "02", "and fires!"}});
  game.PlayDelay = 1;
  plays.FirstBallLine = 1;
  Bases(4, 0, 0);
  Fielded(6);
  // Colour; variety draw (no double play: r < .25 gives 01); force r; the
  // slow-roller variety (02); unassisted? the drop at the bag; the relay.
  Script({0.05f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.7f, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f});
  Ground();
  const auto lines = Queued();
  // ASSERT stops the test here, since reading lines[0] and lines[1] of a shorter vector would be
  // undefined.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Chopper, bare-handed...");
  EXPECT_EQ(lines[1], "and fires!");
}

TEST_F(GroundBallsTest, ForcePlaysAndDoublePlaysTakenAlone) {
  // Worked cases of the plays with a runner on first, narrated: every draw
  // in the order the plays make them, and what the scorebook, the bases and
  // the fielders' credits show after. The batter (slot 1) runs at speed 5,
  // so the double play needs a draw above 10/17.
  struct Case {
    const char* what;
    long r1, r2, outs, position;
    std::vector<float> draws;
    const char* notation;
    long a1, a2, outsAfter;
    // Positions left out of these lists must have no credit at all.
    std::vector<std::pair<long, int>> putouts, assists;  // (position, count)
    std::vector<std::string> lines;                      // texts, or the keys of the message lines
  };
  // clang-format off
  const Case cases[] = {
      {"the third baseman takes the force at third himself",
       4, 5, 0, 5,
       // plain; variety; no double play; force (r < .7); at third (< .2);
       // no play at first (< .5)
       {kNo, 0.0f, 0.0f, 0.5f, 0.1f, 0.2f},
       "5UN F", 1, 4, 1, {{5, 1}}, {},
       {"025100", "He steps on third for the force...", "Force out there -- no play at 1st."}},
      {"the shortstop steps on second for the force",
       4, 0, 0, 6,
       // plain; variety; no double play; force; unassisted (< .15); no play at first
       {kNo, 0.0f, 0.0f, 0.5f, 0.1f, 0.2f},
       "6UN F", 1, 0, 1, {{6, 1}}, {},
       {"026100", "He steps on 2nd for one...", "Force out there -- no play at 1st."}},
      {"the shortstop turns the double play alone",
       4, 0, 0, 6,
       // plain; variety; double play (> 10/17); its variety 02; unassisted (< .2)
       {kNo, 0.0f, 0.9f, 0.5f, 0.1f},
       "6UN-3 DP", 0, 0, 2, {{6, 1}, {3, 1}}, {{6, 1}},
       {"026100", "080400", "080200", "080300"}},
      {"the second baseman turns the double play alone",
       4, 0, 0, 4,
       // plain; variety; double play; its variety 01; unassisted (< .15)
       {kNo, 0.0f, 0.9f, 0.0f, 0.1f},
       "4UN-3 DP", 0, 0, 2, {{4, 1}, {3, 1}}, {{4, 1}},
       {"024100", "080400", "080200", "080300"}},
      {"the third baseman steps on third and throws to first",
       4, 5, 0, 5,
       // plain; variety; double play; its variety 01; step on third (< .3)
       {kNo, 0.0f, 0.9f, 0.0f, 0.1f},
       "5UN-3 DP", 0, 4, 2, {{5, 1}, {3, 1}}, {{5, 1}},
       {"025100", "He steps on the bag for one...", "080200", "080300"}},
      {"the force at second for the third out",
       4, 0, 2, 6,
       // plain; variety; the double-play draw (two out: none); force (r < .3);
       // not alone (.5); held at the bag
       {kNo, 0.0f, 0.9f, 0.1f, 0.5f, 0.0f},
       "6-4 F", 1, 0, 3, {{4, 1}}, {{6, 1}},
       {"026100", "He flips to 2nd...", "Side out!"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetUp();
    // Narration is on, so the wording is tested together with the scoring.
    game.PlayDelay = 1;
    game.Outs = c.outs;
    Bases(c.r1, c.r2, 0);
    Fielded(c.position);
    Script(c.draws);
    Ground();
    EXPECT_EQ(game.PlayNotation, c.notation) << c.what;
    EXPECT_EQ(game.RunnerOnFirst, c.a1) << c.what;
    EXPECT_EQ(game.RunnerOnSecond, c.a2) << c.what;
    EXPECT_EQ(game.RunnerOnThird, 0) << c.what;
    EXPECT_EQ(game.Outs, c.outsAfter) << c.what;
    EXPECT_EQ(DrawsLeft(), 0u) << c.what;
    // All nine positions are checked, with 0 expected for any that is not listed, so a credit
    // given to the wrong fielder fails as well as one left out.
    for (long p = 1; p <= 9; ++p) {
      int putouts = 0, assists = 0;
      for (const auto& [q, n] : c.putouts) putouts += q == p ? n : 0;
      for (const auto& [q, n] : c.assists) assists += q == p ? n : 0;
      EXPECT_EQ(Putouts(p), putouts) << c.what << ": putouts at " << p;
      EXPECT_EQ(Assists(p), assists) << c.what << ": assists at " << p;
    }
    // A key joins the four parts that LoadMessages takes: "025100" is "02", "5", "1", "00", with
    // the fielder's position second.
    EXPECT_EQ(Keys(), c.lines) << c.what;
  }
}

}  // namespace
