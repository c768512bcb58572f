// The outfielder's throw on the runners who try for an extra base on a single
// or a double, and the bookkeeping the hits, steals and bunts share.
#include "plays/throws.h"

#include <exception>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/sim_counters.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "plays/runners.h"
#include "shell/settings.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

namespace hitplay {

long StatIdOf(long slot, long team) {
  return Player(slot, team).PlayerStatId;
}

long SpeedOf(long slot, long team) {
  return Player(slot, team).Speed;
}

// Positive when the team at bat is behind, zero in a tie and negative when it leads.
long Deficit() {
  return game.TeamRuns[game.TeamInField] - game.TeamRuns[game.TeamAtBat];
}

// Two runs down, 2 runs tie and 3 take the lead, so both give true. Four give false, because the
// test is for the run that matters and not for any lead.
bool TyingOrGoAheadRuns(long runs) {
  const long deficit = Deficit();
  return runs == deficit || runs == deficit + 1;
}

// The batter's total, his split by the pitcher's hand and the pitcher's doubles allowed must move
// together. Since `delta` is signed, -1 takes back what +1 booked. Batter tables go by statistics
// id, the pitcher's by slot.
void BookDouble(long delta) {
  const long bat = game.TeamAtBat;
  game.GameDoubles(game.BatterId, bat) += delta;
  if (PitcherThrowsLeft()) {
    game.GameDoublesVsLeft(game.BatterId, bat) += delta;
  } else {
    game.GameDoublesVsRight(game.BatterId, bat) += delta;
  }
  game.GameDoublesAllowed(game.CurrentPitcher, game.TeamInField) += delta;
}

void BookTriple(long delta) {
  const long bat = game.TeamAtBat;
  game.GameTriples(game.BatterId, bat) += delta;
  if (PitcherThrowsLeft()) {
    game.GameTriplesVsLeft(game.BatterId, bat) += delta;
  } else {
    game.GameTriplesVsRight(game.BatterId, bat) += delta;
  }
  game.GameTriplesAllowed(game.CurrentPitcher, game.TeamInField) += delta;
}

// The split is chosen by the pitcher now on the mound, so this must run before any pitching change
// or the wrong column is lowered.
void TakeBackAtBat() {
  const long bat = game.TeamAtBat;
  game.GameAtBats(game.BatterId, bat) -= 1;
  if (PitcherThrowsLeft()) {
    game.GameAtBatsVsLeft(game.BatterId, bat) -= 1;
  } else {
    game.GameAtBatsVsRight(game.BatterId, bat) -= 1;
  }
}

// The caller's text ends with the opening parenthesis, so odds of 72 complete it as "(72%)". The
// picture has room for two digits.
std::string OddsQuestion(std::string_view text, long odds) {
  std::string question(text);
  question += FormatInt(odds, "##");
  question += "%)";
  return question;
}

bool AskPopup(std::string_view text, int col) {
  int key = 0;
  PopupMessage(screen.ScreenTop + 10, screen.ScreenLeft + col, text, colors.MessageBoxColor, 0,
               key);
  // Any other key means no, which matches the capital N in the prompts.
  return key == 'Y' || key == 'y';
}

std::string_view DirectionDetail(long position) {
  const float r = platform::Uniform();
  // Splits the draw into three nearly equal parts. Each field has its own three details: left
  // lacks "02", right lacks "03", and centre, which also serves any other position, lacks "04".
  const int cut = r < 0.33f ? 0 : r < 0.67f ? 1 : 2;
  static constexpr std::string_view kLeft[] = {"01", "03", "04"};
  static constexpr std::string_view kRight[] = {"01", "02", "04"};
  static constexpr std::string_view kCentre[] = {"01", "02", "03"};
  if (position == PosLeftField) return kLeft[cut];
  if (position == PosRightField) return kRight[cut];
  return kCentre[cut];
}

namespace {

// The runner in batting slot `runner` is thrown out at `base` (3 or 4) by the
// outfielder who has the ball, the catcher (base 4) or the third baseman
// (base 3) taking the throw.
void RunnerThrownOut(long runner, long base) {
  // Does the bookkeeping of the out but neither empties the runner's base nor raises Outs. The
  // throw functions clear the base, and ResolveSingle adds the out after it has advanced the
  // others.
  GameState& g = game;
  g.GameOutsPitched(g.CurrentPitcher, g.TeamInField) += 1;
  g.RunnerOutId = StatIdOf(runner, g.TeamAtBat);
  // A left fielder's throw home gives "7-2", and his throw to third "7-5".
  g.RunnerOutNotation = std::string(PositionDigit(g.BallLocation)) + (base == 4 ? "-2" : "-5");
  g.RunnerOutBase = base;
  CreditAssist(g.BallLocation);
  CreditPutout(base == 4 ? PosCatcher : PosThirdBase);
}

void RunnerLine(std::string_view detail, std::string_view category, long runner) {
  Say(category, "0", "0", detail, runner, game.TeamAtBat);
}

// The percentages follow the order of the throws, not the bases: `firstOutPct` is for the runner
// from second going home and `secondOutPct` for the runner from first going to third.
// ResolveSingle passes them in that order, and swapping them would put each risk on the wrong
// runner.
bool ThrowOnSingle(long firstBases, long secondBases, long firstOutPct, long secondOutPct,
                   bool throwToThird, bool concede, float u) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  // The run from third wins the game: nobody throws.
  if (g.Inning >= settings.RegulationInnings && bat == 2 && g.RunnerOnThird != 0 &&
      g.TeamRuns[2] + 1 > g.TeamRuns[1]) {
    return false;
  }

  if (g.RunnerOnSecond != 0) {
    const long runner = g.RunnerOnSecond;
    if (secondBases == 2) {
      if (throwToThird) {
        RunnerLine("12", MSG_BASERUNNING, runner);
      } else if (concede) {
        RunnerLine("15", MSG_BASERUNNING, runner);
      } else {
        RunnerLine("01", MSG_BASERUNNING, runner);
        SayText(bat, "He is....");
      }
      // DecideRunners leaves this chance at 0 when the defence throws to third or concedes the
      // run, so the runner then scores without risk.
      if (static_cast<float>(firstOutPct) / 100 > u) {
        RunnerLine("07", MSG_RUNNER_OUT, runner);
        RunnerThrownOut(runner, 4);
        g.RunnerOnSecond = 0;
        // Returning here means that one hit never has two runners thrown out, and the runner from
        // first goes on unchallenged.
        return true;
      }
      if (!throwToThird && !concede) RunnerLine("09", MSG_RUNNER_SAFE, runner);
      g.RunAnnounced = true;
    } else {
      RunnerLine("03", MSG_RUNNER_HOLDS, runner);
      // The runner ahead stays on third, so the one from first has no base to try for and is not
      // looked at.
      return false;
    }
  }

  if (g.RunnerOnFirst != 0) {
    const long runner = g.RunnerOnFirst;
    if (firstBases == 2) {
      RunnerLine("02", MSG_BASERUNNING, runner);
      const float q = static_cast<float>(secondOutPct) / 100;
      // The suspense lines also come when he is safe by up to 15 points, so they do not give the
      // out away. With q at 0.20, a draw of 0.30 plays them and he is safe.
      if (q + 0.15f > u && Narrating()) {
        RunnerLine("13", MSG_BASERUNNING, runner);
        SayText(bat, "He is...");
      }
      // The draw is the one the runner from second has already survived, so this runner is out
      // only if his chance is the higher of the two.
      if (q > u) {
        RunnerLine("03", MSG_RUNNER_OUT, runner);
        RunnerThrownOut(runner, 3);
        g.RunnerOnFirst = 0;
        return true;
      }
      RunnerLine(g.PendingPlayByPlay > 2 ? "09" : "06", MSG_RUNNER_SAFE, runner);
    } else {
      RunnerLine("02", MSG_RUNNER_HOLDS, runner);
    }
  }
  return false;
}

bool ThrowOnDouble(long firstBases, long firstOutPct, float u) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  if (g.RunnerOnFirst == 0) return false;
  // A double scores the runners on second and third. If team 2 trails 4 to 5 with both on, 4 + 2
  // wins the game in a late inning and no throw is made.
  const long ahead = (g.RunnerOnSecond != 0 ? 1 : 0) + (g.RunnerOnThird != 0 ? 1 : 0);
  if (g.Inning >= settings.RegulationInnings && bat == 2 && g.TeamRuns[2] + ahead > g.TeamRuns[1]) {
    return false;
  }
  const long runner = g.RunnerOnFirst;
  // Three bases means he is sent home. On a double `firstOutPct` is his own chance of being out.
  if (firstBases == 3) {
    RunnerLine("01", MSG_BASERUNNING, runner);
    SayText(bat, "He is....");
    if (static_cast<float>(firstOutPct) / 100 > u) {
      RunnerLine("07", MSG_RUNNER_OUT, runner);
      RunnerThrownOut(runner, 4);
      g.RunnerOnFirst = 0;
      return true;
    }
    if (Narrating()) {
      SayText(bat, "SAFE!");
      g.RunAnnounced = true;
    }
  } else {
    RunnerLine("03", MSG_RUNNER_HOLDS, runner);
  }
  return false;
}

}  // namespace

bool ThrowOutRunners(long firstBases, long secondBases, long firstOutPct, long secondOutPct,
                     bool throwToThird, bool concede) {
  try {
    // Only singles (1) and doubles (2) have a throw on the runners.
    if (game.HitKind != 1 && game.HitKind != 2) return false;
    // One draw for both runners; nobody is thrown out on a hit and run.
    const float u = game.HitAndRunOn ? 0.999f : platform::Uniform();
    if (game.HitKind == 1) {
      return ThrowOnSingle(firstBases, secondBases, firstOutPct, secondOutPct, throwToThird,
                           concede, u);
    }
    return ThrowOnDouble(firstBases, firstOutPct, u);
  } catch (const std::exception& e) {
    ReportPlayError("THROWOUT_Error", e, 10, 30);
    // False makes the caller carry on as if nobody was thrown out.
    return false;
  }
}

}  // namespace hitplay

// The same throw without its result. Outs is not raised here or in the functions below it.
void THROWOUT(long firstBases, long secondBases, long firstOutPct, long secondOutPct,
              bool throwToThird, bool concede) {
  hitplay::ThrowOutRunners(firstBases, secondBases, firstOutPct, secondOutPct, throwToThird,
                           concede);
}
