// The single: where the ball goes (outfield, an infield hit, or through the
// infield), the runners' extra bases decided by the managers, the throws,
// and the batter on first. Also plays the balls on which the batter reaches
// first through an infielder's error.
#include <string>
#include <string_view>

#include "console/screen.h"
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

// Questions of the single wait 1200 ms and flash the fielder.
bool AskSingle(std::string_view text, int col) {
  return AskPlayQuestion(text, col, 1200, true);
}

// Where a clean single goes, with its narration. Returns the throwing-error
// flag of an infield hit.
bool PlaceCleanSingle() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  const float spray = SprayValue();

  if (U() < 0.6f) {
    // Outfield single.
    g.BallLocation = PickOutfielder(spray);
    const long fielder = SlotOfPosition(g.BallLocation);
    if (Narrating()) {
      const std::string_view f = PositionDigit(g.BallLocation);
      if (U() < 0.1f) {
        PlayPlaySound(PlayLineDriveSound);
        Say(MSG_LINE_DRIVE, "0", "1", "02", 0, field);
        Say(MSG_LINE_DRIVE, "0", "2", "02", fielder, field);
        Say(MSG_LINE_DRIVE, "0", "3", "02", 0, field);
        Say(MSG_MISC, "0", "0", "15", 0, field);
        Say(MSG_MISC, "0", "0", "09", g.BattingSlot, bat);
      } else {
        PlayPlaySound(PlayBaseHitSound);
        static constexpr std::string_view kDetails[] = {"01", "02", "03", "04"};
        const std::string_view d = kDetails[RandomInt(4) - 1];
        Say(MSG_OUTFIELD_SINGLE, f, "1", d, 0, field);
        if (d == "02") {
          Say(MSG_OUTFIELD_SINGLE, f, "2", d, g.BattingSlot, bat);
        } else {
          Say(MSG_OUTFIELD_SINGLE, f, "2", d, fielder, field);
        }
        Say(MSG_OUTFIELD_SINGLE, f, "3", d, g.BattingSlot, bat);
      }
    }
    return false;
  }

  // A ball in the infield.
  g.BallLocation = PickInfielder(spray);
  const long position = g.BallLocation;
  const long fielder = SlotOfPosition(position);
  const std::string_view f = PositionDigit(position);
  const float r = U();
  const bool infieldHit = U() < 0.25f || position < PosFirstBase;

  if (infieldHit) {
    bool throwingError = false;
    if (position != PosFirstBase) {
      const float p = FieldingPct(fielder);
      throwingError = U() > p + 0.65f * (1 - p);
    }
    if (Narrating()) {
      std::string_view d = r < 0.15f ? "01" : r < 0.30f ? "02" : "04";
      if (position == PosPitcher) d = "04";
      PlayPlaySound(d == "04" ? PlayFieldingSound : PlayThrowSound);
      Say(MSG_GROUNDER_COLOR, f, "1", d, 0, field);
      Say(MSG_GROUNDER_COLOR, f, "2", d, fielder, field);
      Say(MSG_GROUNDER_COLOR, f, "3", d, fielder, field);
      Say(MSG_INFIELD_HIT, "0", "0", "01", 0, bat);
      if (throwingError) {
        SayText(field, "Wild throw! Into the dugout!");
        if (RunnersOnBase() > 0) SayText(bat, "Everybody gets an extra base!");
        SayText(bat, "The hitter will wind up on second.");
        SayText(bat, "Score that one: a hit and an error.");
      } else {
        Say(MSG_INFIELD_HIT, "0", "0", "02", 0, bat);
      }
    }
    plays.InfieldSingle = true;
    return throwingError;
  }

  // Through the infield to an outfielder.
  bool centre = false;
  if (Narrating()) {
    const std::string_view d = r < 0.5f ? "01" : "02";
    PlayPlaySound(PlayThrowSound);
    Say(MSG_GROUNDER_COLOR, f, "1", d, 0, field);
    if (U() < 0.6f) Say(MSG_BALL_THROUGH, "0", "0", "00", fielder, field);
    ShowPlayByPlay(true, true);
    Sleep(1000);
    g.PendingPlayByPlay = 0;
    Say(MSG_MISC, "0", "0", "09", g.BattingSlot, bat);
    centre = (position == PosSecondBase && d == "01") || (position == PosShortstop && d == "02");
  }
  g.BallLocation = NearestOutfielder(position, centre);
  return false;
}

// The runners' bases (1 or 2 each) and the chance in percent that each is
// thrown out, with the defence's choices.
struct RunnerPlan {
  long firstBases = 1, secondBases = 1;
  long secondOutPct = 0;  // the runner from second going home
  long firstOutPct = 0;   // the runner from first going to third
  bool throwToThird = false, concede = false, gamble = false;
};

RunnerPlan DecideRunners() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  RunnerPlan plan;

  if (g.HitAndRunOn || plays.InfieldSingle) {
    // The runners are already going; on an infield single nobody is asked.
    if (g.HitAndRunOn) {
      const float chance = plays.InfieldSingle ? 0.33f : 0.9f;
      if (U() < chance) plan.firstBases = plan.secondBases = 2;
    }
    return plan;
  }

  // The defence, when the runs on second and third would still leave the
  // team at bat behind.
  if (g.RunnerOnSecond != 0) {
    const long scoring = g.RunnerOnThird != 0 ? 2 : 1;
    if (g.TeamRuns[bat] + scoring < g.TeamRuns[g.TeamInField]) {
      if (g.RunnerOnFirst != 0) {
        const bool yes = FieldingSideAsks() ? AskSingle(" Defense: Throw to 3rd? [y/N] ", 25)
                                            : SpeedOf(g.RunnerOnFirst, bat) < 4 ||
                                                  SpeedOf(g.RunnerOnSecond, bat) >
                                                      SpeedOf(g.RunnerOnFirst, bat) + 1;
        if (yes) {
          plan.throwToThird = true;
          plan.secondBases = 2;
        }
      } else {
        const bool yes =
            FieldingSideAsks()
                ? AskSingle(g.RunnerOnThird == 0
                                ? " Defense: Concede run / Hold batter on 1st? [y/N] "
                                : " Defense: Concede runs / Hold batter on 1st? [y/N] ",
                            16)
                : SpeedOf(g.BattingSlot, bat) > 7 || SpeedOf(g.RunnerOnSecond, bat) > 6;
        if (yes) {
          plan.concede = true;
          plan.secondBases = 2;
        }
      }
    }
  }

  // The runner from second tries to score.
  if (g.RunnerOnSecond != 0 && !plan.throwToThird && !plan.concede) {
    long odds = 4 * SpeedOf(g.RunnerOnSecond, bat) + 60;
    if (g.Outs == 2) odds += 12;
    odds += 7 - RandomInt(13);
    if (odds > 98) odds = 98;
    if (BattingSideAsks()) {
      if (AskSingle(OddsQuestion(" Score runner from 2nd? [y/N]  (", odds), 22)) {
        plan.secondBases = 2;
        plan.secondOutPct = 100 - odds;
      }
    } else {
      long threshold = g.Outs == 0 ? 80 : g.Outs == 1 ? 72 : 68;
      if (g.Outs == 2 && TyingOrGoAheadRuns(g.RunnerOnThird != 0 ? 2 : 1)) threshold = 50;
      if (odds >= threshold) {
        plan.secondBases = 2;
        plan.secondOutPct = 100 - odds;
        if (threshold == 50 && odds < 79) {
          // A gamble in a close game: the runner from first is sent too.
          plan.gamble = true;
          plan.firstBases = 2;
          plan.firstOutPct = 3;
        }
      }
    }
  }

  // The runner from first tries for third, unless the runner ahead holds.
  if (g.RunnerOnFirst != 0 && !plan.gamble && !(g.RunnerOnSecond != 0 && plan.secondBases == 1)) {
    long odds = 4 * SpeedOf(g.RunnerOnFirst, bat) + 52;
    if (g.Outs == 2) odds += 12;
    if (plan.throwToThird) odds -= 20;
    if (g.BallLocation == PosLeftField) odds -= 8;
    if (g.BallLocation == PosRightField) odds += 8;
    odds += 9 - RandomInt(15);
    if (odds > 98) odds = 98;
    if (BattingSideAsks()) {
      if (AskSingle(OddsQuestion(" Go 1st-to-3rd? [y/N]  (", odds), 26)) {
        plan.firstBases = 2;
        plan.firstOutPct = 100 - odds;
      }
    } else {
      const long threshold = g.Outs == 0 ? 88 : g.Outs == 1 ? 70 : 92;
      if (odds >= threshold) {
        plan.firstBases = 2;
        plan.firstOutPct = 100 - odds;
      }
    }
  }
  return plan;
}

// A person's batter tries to stretch the single with the tying or go-ahead
// run late in the game.
void StretchSingle() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  if (!BattingSideAsks()) return;
  if (g.RunnerOnFirst != g.BattingSlot || g.RunnerOnSecond != 0) return;
  if (g.Inning <= settings.RegulationInnings - 4) return;
  if (!TyingOrGoAheadRuns(g.RunnerOnThird != 0 ? 2 : 1)) return;

  const long odds = 5 * SpeedOf(g.BattingSlot, bat) + 30;
  if (!AskSingle(OddsQuestion(" Stretch hit to a double? [y/N]  (", odds), 23)) return;
  Say(MSG_BASERUNNING, "0", "0", "09", g.BattingSlot, bat);
  Say(MSG_BASERUNNING, "0", "0", "06", g.BattingSlot, bat);
  if (U() < static_cast<float>(odds) / 100) {
    if (!g.ErrorOnPlay) {
      BookDouble(+1);
      g.PlayNotation = "2B";
    }
    g.RunnerOnSecond = g.RunnerOnFirst;
    g.RunnerOnFirst = 0;
    Say(MSG_RUNNER_SAFE, "0", "0", "09", g.BattingSlot, bat);
    Say(MSG_BASERUNNING, "0", "0", "11", g.BattingSlot, bat);
    return;
  }
  // Thrown out at second: the second baseman covers on a ball to left, the
  // shortstop otherwise.
  const long cover = g.BallLocation == PosLeftField ? PosSecondBase : PosShortstop;
  g.GameOutsPitched(g.CurrentPitcher, g.TeamInField) += 1;
  Say(MSG_RUNNER_OUT, "0", "0", "02", g.BattingSlot, bat);
  g.RunnerOutId = g.BatterId;
  CreditAssist(g.BallLocation);
  CreditPutout(cover);
  g.RunnerOutNotation =
      std::string(PositionDigit(g.BallLocation)) + "-" + std::string(PositionDigit(cover));
  g.RunnerOutBase = 2;
  g.RunnerOnFirst = 0;
  g.Outs += 1;
}

}  // namespace

void ResolveSingle() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  plays.InfieldSingle = false;
  bool throwingError = false;

  if (!g.ErrorOnPlay) {
    throwingError = PlaceCleanSingle();
  } else {
    PlayPlaySound(PlayThrowSound);
    if (g.ReachedOnError || g.ReachedOnCoverError) {
      // Booted (every runner one base) or the covering pitcher's drop (two).
      if (g.ReachedOnError) {
        Advance(1, 1, 1);
      } else {
        Advance(2, 2, 1);
      }
      BatterToBase(1, true);
      return;
    }
    // The ball got past the infielder into the outfield.
    g.FirstFielder = g.BallLocation;
    g.BallLocation = NearestOutfielder(g.BallLocation, false);
  }

  const RunnerPlan plan = DecideRunners();

  if (g.RunnerOnThird != 0 && Narrating()) RunnerScoresMessage(g.RunnerOnThird);
  if (plan.gamble && Narrating()) {
    SayText(bat, "They'll gamble to score " + LastName(Player(g.RunnerOnSecond, bat).PlayerName) +
                     "...");
  }

  bool runnerOut = false;
  bool throwHome = false;
  if (g.RunnerOnFirst != 0 || g.RunnerOnSecond != 0) {
    const bool sentHome = g.RunnerOnSecond != 0 && plan.secondBases == 2;
    runnerOut = ThrowOutRunners(plan.firstBases, plan.secondBases, plan.secondOutPct,
                                plan.firstOutPct, plan.throwToThird, plan.concede);
    throwHome = sentHome && !runnerOut && !plan.concede;
  }

  // The runner on third always scores, even when the throw made the third out.
  Advance(plan.firstBases, plan.secondBases, 1);
  if (runnerOut) g.Outs += 1;

  BatterToBase(1, g.ErrorOnPlay);
  if (!g.ErrorOnPlay) {
    CreditHit();
    g.PlayNotation = "1B";
    if (plays.InfieldSingle) {
      if (throwingError) {
        // The throw goes into the dugout: everybody, the batter too, takes
        // one more base on the error.
        ChargeError(g.BallLocation, true);
        g.ErrorOnPlay = true;
        Advance(1, 1, 1);
        g.ErrorOnPlay = false;
        g.PlayNotation += "/E-";
        g.PlayNotation += PositionDigit(g.BallLocation);
      }
      return;
    }
  }

  // The batter takes second on the throw.
  if ((runnerOut || throwHome) && g.RunnerOnSecond == 0 &&
      RandomInt(10) + SpeedOf(g.BattingSlot, bat) > 12) {
    g.RunnerOnSecond = g.RunnerOnFirst;
    g.RunnerOnFirst = 0;
    SayText(bat, "Runner moves up on the throw.");
    return;
  }
  if (runnerOut) return;

  FieldingErrorCheck(g.BallLocation);
  if (g.FieldingErrorMade) return;

  StretchSingle();
}
