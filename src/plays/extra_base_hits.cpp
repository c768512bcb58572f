// The long hits: the double (with the runner from first trying to score and
// the batter stretching it), the triple and the home run, inside the park
// or out of it.
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "media/sounds.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "plays/runners.h"
#include "plays/throws.h"
#include "shell/settings.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

using namespace hitplay;

namespace {

float U() {
  return platform::Uniform();
}

// The second and third lines of a long hit: who each line names depends on
// the direction detail.
void LongHitLines(std::string_view category, std::string_view d, long fielder) {
  const long bat = game.TeamAtBat;
  const long field = game.TeamInField;
  // Detail "04" gives both lines to the batter and "01" gives both to the fielder. With any other
  // detail the second line names the fielder and the third the batter.
  if (d == "04") {
    Say(category, "0", "2", d, game.BattingSlot, bat);
  } else {
    Say(category, "0", "2", d, fielder, field);
  }
  if (d == "01") {
    Say(category, "0", "3", d, fielder, field);
  } else {
    Say(category, "0", "3", d, game.BattingSlot, bat);
  }
}

// A person's batter stretches the double with a tie or a one-run deficit late
// in the game.
void StretchDouble() {
  // ResolveDouble calls this last, with the batter already put on second and the double booked, so
  // success has to rebook the hit and failure leaves it standing.
  GameState& g = game;
  const long bat = g.TeamAtBat;
  if (!BattingSideAsks()) return;
  // The batter must really stand on second, and third must be free for him.
  if (g.RunnerOnSecond != g.BattingSlot || g.RunnerOnThird != 0) return;
  // With nine regulation innings the question is asked from the sixth on.
  if (g.Inning <= settings.RegulationInnings - 4) return;
  const long deficit = Deficit();
  if (deficit != 0 && deficit != 1) return;

  // Speed 6 gives 60 percent. The same number is shown in the question and used for the draw.
  const long odds = 5 * SpeedOf(g.BattingSlot, bat) + 30;
  if (!AskPlayQuestion(OddsQuestion(" Stretch hit to a triple? [y/N]  (", odds), 23, 1200, false)) {
    return;
  }
  Say(MSG_BASERUNNING, "0", "0", "10", g.BattingSlot, bat);
  Say(MSG_BASERUNNING, "0", "0", "06", g.BattingSlot, bat);
  if (U() < static_cast<float>(odds) / 100) {
    // Takes back the double that ResolveDouble has just booked. The hit itself was credited there
    // and is not credited again.
    BookDouble(-1);
    BookTriple(+1);
    g.PlayNotation = "3B";
    g.RunnerOnThird = g.RunnerOnSecond;
    g.RunnerOnSecond = 0;
    Say(MSG_RUNNER_SAFE, "0", "0", "09", g.BattingSlot, bat);
    Say(MSG_BASERUNNING, "0", "0", "11", g.BattingSlot, bat);
    return;
  }
  // The batter keeps his double. The out goes into the RunnerOut fields, so that the "2B" in the
  // play notation is left alone.
  g.GameOutsPitched(g.CurrentPitcher, g.TeamInField) += 1;
  Say(MSG_RUNNER_OUT, "0", "0", "03", g.BattingSlot, bat);
  g.RunnerOutId = g.BatterId;
  CreditAssist(g.BallLocation);
  CreditPutout(PosThirdBase);
  // A ball from center field reads "8-5".
  g.RunnerOutNotation = std::string(PositionDigit(g.BallLocation)) + "-5";
  g.RunnerOutBase = 3;
  g.RunnerOnSecond = 0;
  g.Outs += 1;
}

}  // namespace

void ExtraBaseNarration(long fielderSlot) {
  // This must run before Advance, because it reads the bases to name the runners who score. The
  // lead runner is named first.
  if (!Narrating()) return;
  const std::string_view d = DirectionDetail(game.BallLocation);
  Say(MSG_LONG_HIT, "0", "1", d, 0, game.TeamAtBat);
  LongHitLines(MSG_LONG_HIT, d, fielderSlot);
  // Every runner on base scores on these hits.
  if (game.RunnerOnThird != 0) RunnerScoresMessage(game.RunnerOnThird);
  if (game.RunnerOnSecond != 0) RunnerScoresMessage(game.RunnerOnSecond);
  if (game.RunnerOnFirst != 0) RunnerScoresMessage(game.RunnerOnFirst);
}

// With ErrorOnPlay set the ball was a dropped fly: its location is already known, the runners move
// as on a double, and the batter gets no hit.
void ResolveDouble() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  // The detail stays "01" when nothing is narrated, so the closing line further down has a value
  // in either case.
  std::string_view d = "01";

  if (!g.ErrorOnPlay) {
    g.BallLocation = PickOutfielder(SprayValue());
    const long fielder = SlotOfPosition(g.BallLocation);
    if (Narrating()) {
      d = DirectionDetail(g.BallLocation);
      Say(MSG_DOUBLE, "0", "1", d, 0, bat);
      LongHitLines(MSG_DOUBLE, d, fielder);
    }
  }
  PlayPlaySound(PlayBaseHitSound);

  // Runners on second and third score; the runner from first may try.
  long firstBases = 2;
  const long secondBases = 2;
  long outPct = 0;
  bool tryLine = false;
  if (g.HitAndRunOn) {
    // On the hit-and-run the man from first scores without a question, and outPct stays 0.
    firstBases = 3;
  } else if (g.RunnerOnFirst != 0) {
    // With speed 6, two outs and a ball to right field this makes 24 + 52 + 14 - 4 = 86 before the
    // random shift.
    long odds = 4 * SpeedOf(g.RunnerOnFirst, bat) + 52;
    if (g.Outs == 2) odds += 14;
    if (g.BallLocation == PosLeftField || g.BallLocation == PosRightField) odds -= 4;
    odds += 9 - RandomInt(15);
    // The cap leaves at least a 2 percent chance of an out whenever the runner is sent on these
    // odds.
    if (odds > 98) odds = 98;
    if (BattingSideAsks()) {
      if (AskPlayQuestion(OddsQuestion(" Score runner from 1st? [y/N]  (", odds), 22, 1000,
                          false)) {
        firstBases = 3;
        outPct = 100 - odds;
      }
    } else {
      // The computer takes more risk as the outs go up, and with two outs it goes at 50 if the
      // runs that would score tie the game or take the lead.
      long threshold = g.Outs == 0 ? 85 : g.Outs == 1 ? 72 : 60;
      // Counts the man from first and whoever is on second and third, since those two score ahead
      // of him.
      const long scoring = 1 + (g.RunnerOnSecond != 0 ? 1 : 0) + (g.RunnerOnThird != 0 ? 1 : 0);
      if (g.Outs == 2 && TyingOrGoAheadRuns(scoring)) threshold = 50;
      if (odds >= threshold) {
        firstBases = 3;
        outPct = 100 - odds;
        // Only a gamble is announced: the lowered threshold applied and the odds are under 80.
        if (threshold == 50 && odds < 80) tryLine = true;
      }
    }
  }

  if (Narrating()) {
    // The lines are said before the throw and the advance, while the bases still hold the runners
    // to be named.
    if (g.RunnerOnThird != 0) RunnerScoresMessage(g.RunnerOnThird);
    if (g.RunnerOnSecond != 0) RunnerScoresMessage(g.RunnerOnSecond);
    if (tryLine) {
      SayText(bat,
              "They'll try to score " + LastName(Player(g.RunnerOnFirst, bat).PlayerName) + "...");
    }
  }

  bool runnerOut = false;
  if (g.RunnerOnFirst != 0) {
    runnerOut = ThrowOutRunners(firstBases, secondBases, outPct, 0, false, false);
  }

  Advance(firstBases, secondBases, 1);
  if (!g.ErrorOnPlay) Say(MSG_DOUBLE, "0", "4", d, g.BattingSlot, bat);
  // The out is added after Advance, so the other runners move under the old count of outs.
  if (runnerOut) g.Outs += 1;

  BatterToBase(2, g.ErrorOnPlay);
  // The hit, the double, the notation and the stretch are all skipped after an error.
  if (g.ErrorOnPlay) return;  // a dropped fly: no hit

  CreditHit();
  BookDouble(+1);
  g.PlayNotation = "2B";

  // Only one further event may follow a double: an out on the runner from first or a fielding
  // error rules out the stretch, and so do two outs.
  if (runnerOut) return;
  FieldingErrorCheck(g.BallLocation);
  if (g.FieldingErrorMade) return;
  if (g.Outs == 2) return;
  StretchDouble();
}

// The narration comes before Advance because it reads the occupied bases, and the batter is put on
// third only after the runners have left.
void Triple() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  g.BallLocation = PickOutfielder(SprayValue());
  const long fielder = SlotOfPosition(g.BallLocation);
  ExtraBaseNarration(fielder);
  // Three bases from first, two from second and one from third bring each runner exactly home.
  Advance(3, 2, 1);
  PlayPlaySound(PlayBaseHitSound);
  Say(MSG_LONG_HIT, "0", "4", "00", g.BattingSlot, bat);
  Say(MSG_LONG_HIT, "0", "5", "00", g.BattingSlot, bat);
  BatterToBase(3);
  CreditHit();
  BookTriple(+1);
  g.PlayNotation = "3B";
}

void HomeRun() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  g.BallLocation = PickOutfielder(SprayValue());
  const long fielder = SlotOfPosition(g.BallLocation);
  g.HomeRunHit = true;

  if (Narrating()) {
    PlayPlaySound(PlayDeepDriveSound);
    // This case reuses the triple's narration, runners included, and then tells of the batter's
    // own dash home.
    if (plays.InsideParkHomeRun) {
      ExtraBaseNarration(fielder);
      Say(MSG_LONG_HIT, "0", "4", "00", g.BattingSlot, bat);
      Say(MSG_BASERUNNING, "0", "0", "01", g.BattingSlot, bat);
      Say(MSG_BASERUNNING, "0", "0", "06", g.BattingSlot, bat);
      Say(MSG_RUNNER_SAFE, "0", "0", "04", g.BattingSlot, bat);
    } else {
      // One home run in ten gets the rarer set of lines.
      const std::string_view d = U() < 0.1f ? "02" : "01";
      Say(MSG_DEEP_DRIVE, "0", "1", "01", 0, bat);
      Say(MSG_DEEP_DRIVE, "0", "2", d, fielder, field);
      Say(MSG_DEEP_DRIVE, "0", "3", d, 0, field);
    }
  }

  // Every runner scores; the walk-off rule does not stop a home run.
  Advance(3, 2, 1);

  // The batter's own run.
  g.TeamRuns[bat] += 1;
  g.HalfRuns += 1;
  g.LineScore(bat, g.ScoreboardColumn) += 1;
  // The guard keeps the index inside 1 to InningLimit. A run in a later inning still counts in the
  // other totals.
  if (g.Inning >= 1 && g.Inning <= InningLimit) g.InningRuns(bat, g.Inning) += 1;
  g.GameRunsAllowed(g.CurrentPitcher, field) += 1;
  g.GameHomeRunsAllowed(g.CurrentPitcher, field) += 1;
  // The run is earned only if the half-inning would still be going without the errors. One such
  // error and two outs make 3, so the run is unearned.
  if (g.HalfErrors - g.HalfAdvanceErrors + g.Outs < 3) {
    g.GameEarnedRuns(g.CurrentPitcher, field) += 1;
  }

  CreditHit();
  g.GameRuns(g.BatterId, bat) += 1;
  g.GameHomeRuns(g.BatterId, bat) += 1;
  if (PitcherThrowsLeft()) {
    g.GameHomeRunsVsLeft(g.BatterId, bat) += 1;
  } else {
    g.GameHomeRunsVsRight(g.BatterId, bat) += 1;
  }
  // The batter drives himself in, so he gets a run batted in for his own run.
  g.GameRbi(g.BatterId, bat) += 1;

  // The pitchers in line for the decisions follow the batter's run.
  FollowDecisionsAfterRun(g.CurrentPitcher);

  g.PlayNotation = "HR";
  // Cleared outside the narration block, so the flag cannot carry over to the next home run even
  // when nothing is narrated.
  plays.InsideParkHomeRun = false;
}
