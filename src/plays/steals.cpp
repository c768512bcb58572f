// The stolen-base attempt: the steal of second, of third and of home, and the
// double steals. The batter always stays up.
#include <cctype>
#include <cmath>
#include <exception>
#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/score_card.h"
#include "game/sim_counters.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "plays/runners.h"
#include "plays/throws.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/narration.h"

using namespace hitplay;

namespace {

float U() {
  return platform::Uniform();
}

// The base fields hold line-up slots, but the steal counters and the score card are keyed by the
// player's statistics id, so a slot is converted here first.
long RunnerId(long runner) {
  return StatIdOf(runner, game.TeamAtBat);
}

// Only a one-character hand of "R" or "r" counts as right. An empty or longer value gives false,
// and the callers then pick the shortstop. The cast keeps a negative char out of std::toupper,
// which is undefined for it.
bool BatterHitsRight() {
  const std::string& hand = Player(game.BattingSlot, game.TeamAtBat).PlayerHand;
  return hand.size() == 1 && std::toupper(static_cast<unsigned char>(hand[0])) == 'R';
}

// The runner's chance of stealing from his team-file record, or from his
// speed when the team file has no steal data.
float BaseStealRate(long runner) {
  const long bat = game.TeamAtBat;
  const PlayerRecord& r = Player(runner, bat);
  // Without steal data a speed of 7 simply becomes 0.7. StealChance applies the limits later.
  if (teams.HasSBData[bat] == 0) return static_cast<float>(r.Speed) / 10;

  const long sb = r.DatStolenBasesOrLosses;
  long cs = r.DatCaughtStealingOrSaves;
  // A team file whose caught-stealing column is all zero (among the
  // non-pitchers of the line-up) has none: estimate it from the steals.
  long csColumn = 0;
  for (long slot = 1; slot <= 9; ++slot) {
    const PlayerRecord& p = Player(slot, bat);
    // Pitchers are left out because this field holds saves for them, and one pitcher's saves would
    // make an empty column look filled.
    if (p.PlayerPosition != PosPitcher) csColumn += p.DatCaughtStealingOrSaves;
  }
  // With 20 steals, 5.4 rounds to 5 caught, so the rate below is 20 / 25 = 0.8.
  if (csColumn == 0) cs = static_cast<long>(std::nearbyint(static_cast<float>(sb) * 0.27f));

  const long attempts = sb + cs;
  // More than ten attempts are enough to use the raw rate. From one to ten the rate is held
  // between 0.2 and 0.7, so a runner who is 3 for 3 gets 0.7 and not 1.0.
  if (attempts > 10) return static_cast<float>(sb) / static_cast<float>(attempts);
  if (attempts >= 1) {
    if (r.PlayerPosition == PosPitcher) return 0.6f;
    float p = static_cast<float>(sb) / static_cast<float>(attempts);
    if (p < 0.2f) p = 0.2f;
    if (p > 0.7f) p = 0.7f;
    return p;
  }
  // No attempts at all: a fixed rate, which also avoids dividing by zero.
  return 0.6f;
}

// The chance after the pitcher's hand, or against a pitch-out.
float StealChance(float p, bool stealsThird) {
  if (!game.PitchOutOn) {
    simCounters.SimNoPitchOuts += 1;
    const bool left = PitcherThrowsLeft();
    // A left-hander hampers the steal of second and a right-hander the steal of third. A rate of
    // 0.7 falls to 0.588 in those cases and otherwise rises to 0.714.
    const float factor = (!stealsThird && left) || (stealsThird && !left) ? 0.84f : 1.02f;
    p = factor * p;
  } else {
    // The reference picks the counter for the rate as it stood before the pitch-out cuts it, so
    // this must come before p is changed below.
    long& band = p < 0.4f   ? simCounters.SimStealRateUnder40
                 : p < 0.5f ? simCounters.SimStealRate40s
                 : p < 0.6f ? simCounters.SimStealRate50s
                 : p < 0.7f ? simCounters.SimStealRate60s
                 : p < 0.8f ? simCounters.SimStealRate70s
                 : p < 0.9f ? simCounters.SimStealRate80s
                            : simCounters.SimStealRate90s;
    band += 1;
    simCounters.SimPitchOuts += 1;
    // The two formulas nearly meet at 0.5 (0.16 and 0.1585). Above that the curve climbs quickly,
    // so a 0.8 runner still keeps about 0.475.
    p = p < 0.5f ? 0.32f * p : 0.567f - 1.987f * p + 2.34f * p * p;
  }
  // Neither success nor failure is ever certain, whatever the record or the pitch-out gave.
  if (p < 0.02f) p = 0.02f;
  if (p > 0.98f) p = 0.98f;
  return p;
}

bool AskDoubleSteal() {
  return AskPopup(" Attempt double steal? [y/N]", 30);
}

// The steal of second or third by `lead`, the lead runner.
void StealBase(float u, long lead, bool doubleSteal) {
  // `u` is the attempt's single draw, made by StealAttempt, and `lead` is a line-up slot that must
  // be on first or second. With runners on first and third StealHome passes the runner on first,
  // so the steal is of second even though `doubleSteal` is true.
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  const bool stealsThird = lead == g.RunnerOnSecond;

  const float p = StealChance(BaseStealRate(lead), stealsThird);
  const long catcher = SlotOfPosition(PosCatcher);
  Say(MSG_STEAL, "0", "0", "07", catcher, field);

  if (p > u) {
    if (Player(lead, bat).PlayerPosition == PosPitcher) simCounters.SimStealSuccessCalled += 1;
    Say(MSG_STEAL, "0", "0", "03", lead, bat);
    Say(MSG_STEAL, "0", "0", "04", lead, bat);
    long trailing = 0;
    // This must run before Advance, because it finds the trailing runner by looking at first base.
    // The slots it leaves in `lead` and `trailing` stay valid after the runners move.
    CreditStolenBase(lead, stealsThird, doubleSteal, trailing);
    if (stealsThird && !doubleSteal) {
      Advance(0, 1, 0);  // the runner on first stays
    } else {
      // The last argument of 0 keeps a runner on third where he is, as the double steal from first
      // and third needs.
      Advance(1, 1, 0);
    }
    AddScoreCardEntry(bat, RunnerId(lead), SC_STOLEN_BASE, "SB");
    if (trailing != 0) AddScoreCardEntry(bat, RunnerId(trailing), SC_STOLEN_BASE, "SB");
    simCounters.SimStolenBases += 1;
    return;
  }

  // The catcher may throw the ball away: the faster the team, the likelier.
  float k = 4.7f - teams.TeamSpeed[bat] / 2;
  if (k < 2) k = 2;
  float e = 1 - (1 - FieldingPct(catcher)) * k;
  // The floor limits the throwing error to 30 percent. With a fielding rate of 0.98 and k at 2, e
  // is 0.96 and the error comes 4 times in 100, on a fresh draw.
  if (e < 0.7f) e = 0.7f;
  if (U() > e) {
    ChargeError(PosCatcher, true);
    Say(MSG_FIELDING_ERROR, "0", "0", "02", 0, field);
    Say(MSG_FIELDING_ERROR, "0", "0", "09", catcher, field);
    long trailing = 0;
    CreditStolenBase(lead, stealsThird, doubleSteal, trailing);
    const bool wasError = g.ErrorOnPlay;
    // The flag is up only while the runners move two bases on the wild throw, then gets its old
    // value back so that it does not outlast the steal.
    g.ErrorOnPlay = true;
    Advance(2, 2, 1);
    g.ErrorOnPlay = wasError;
    AddScoreCardEntry(bat, RunnerId(lead), SC_STOLEN_BASE, "SB/E-2");
    if (trailing != 0) AddScoreCardEntry(bat, RunnerId(trailing), SC_STOLEN_BASE, "SB");
    simCounters.SimCatcherThrowErrors += 1;
    return;
  }

  // Caught.
  Say(MSG_STEAL, "0", "0", "05", lead, bat);
  g.GameCaughtStealing(RunnerId(lead), bat) += 1;
  Say(MSG_STEAL, "0", "0", "06", catcher, field);
  const long leadId = RunnerId(lead);
  if (stealsThird) {
    g.RunnerOnSecond = 0;
    // A runner on first takes the vacated second base whether or not a double steal was called. He
    // gets no stolen base, since CreditStolenBase is not called on this path.
    if (g.RunnerOnFirst != 0) {
      g.RunnerOnSecond = g.RunnerOnFirst;
      g.RunnerOnFirst = 0;
    }
  } else {
    g.RunnerOnFirst = 0;
  }
  const long cover = stealsThird ? PosThirdBase : BatterHitsRight() ? PosSecondBase : PosShortstop;
  CreditAssist(PosCatcher);
  CreditPutout(cover);
  g.Outs += 1;
  // The pitcher's outs must rise together with the inning's outs, or his innings pitched would
  // fall behind.
  g.GameOutsPitched(g.CurrentPitcher, field) += 1;
  // The leading 2 is the catcher. A runner caught at third is entered as "CS 2-5".
  AddScoreCardEntry(bat, leadId, stealsThird ? "3" : "2",
                    std::string("CS 2-") + std::string(PositionDigit(cover)));
  g.PlayResultCode = 90;
  simCounters.SimCaughtStealing += 1;
}

// The steal of home by the runner on third, or the delayed double steal with
// runners on first and third.
void StealHome(float u) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  const long runner = g.RunnerOnThird;

  float p = static_cast<float>(Player(runner, bat).Speed) / 10;
  // Halving counts heavily against the fixed 0.48 below: a runner of speed 9 drops to 0.45 and
  // cannot make it.
  if (g.PitchOutOn) p /= 2;
  float c = 0.48f;
  if (g.RunnerOnFirst != 0 && g.RunnerOnSecond == 0) {
    // A manager who is a person is asked, while the computer chooses the double steal one time in
    // ten. Declining it leaves the steal of home on, with the easier threshold of 0.28.
    const bool doubleSteal = BattingSideAsks() ? AskDoubleSteal() : U() < 0.1f;
    if (doubleSteal) {
      // The runner on first goes for second; the runner on third stays put.
      Say(MSG_STEAL, "0", "0", "08", g.RunnerOnFirst, bat);
      StealBase(u, g.RunnerOnFirst, true);
      return;
    }
    c = 0.28f;
  }
  SayText(bat, "The 'Steal' is on!!");
  Say(MSG_BUNT, "0", "0", "10", runner, bat);

  // The chance is p minus c: speed 8 gives 0.8 - 0.48, or 32 percent, and 52 percent with runners
  // on first and third.
  if (p > c + u) {
    Say(MSG_RUNNER_SAFE, "0", "0", "04", runner, bat);
    SayText(bat, "He stole home!!!");
    Say(MSG_BIG_PLAY, "0", "0", "00", 0, bat);
    g.GameStolenBases(RunnerId(runner), bat) += 1;
    // The batter did not drive this run in, so the flag must be up while Advance scores it and
    // down again before his at-bat goes on.
    g.NoRbiOnPlay = true;
    Advance(1, 1, 1);
    g.NoRbiOnPlay = false;
    AddScoreCardEntry(bat, RunnerId(runner), SC_STOLEN_BASE, "SB");
    // The batter is still up, so the run count from before the play is moved up to include the
    // stolen run.
    g.RunsBeforePlay = g.TeamRuns[bat];
    // The runners behind him moved up with him.
    for (const long moved : {g.RunnerOnThird, g.RunnerOnSecond}) {
      // After the advance, third holds the runner from second and second the runner from first.
      // Zero marks an empty base.
      if (moved == 0) continue;
      g.GameStolenBases(RunnerId(moved), bat) += 1;
      AddScoreCardEntry(bat, RunnerId(moved), SC_STOLEN_BASE, "SB");
    }
    return;
  }

  // Caught at the plate; the runners behind him still move up.
  const long id = RunnerId(runner);
  g.GameCaughtStealing(id, bat) += 1;
  Say(MSG_RUNNER_OUT, "0", "0", "04", runner, bat);
  Say(MSG_BIG_PLAY, "0", "0", "00", 0, bat);
  // The base is emptied before Advance, so the runner who is out cannot be moved along with the
  // others.
  g.RunnerOnThird = 0;
  Advance(1, 1, 0);
  for (const long moved : {g.RunnerOnThird, g.RunnerOnSecond}) {
    if (moved != 0) g.GameStolenBases(RunnerId(moved), bat) += 1;
  }
  const long assist = BatterHitsRight() ? PosSecondBase : PosShortstop;
  CreditPutout(PosCatcher);
  CreditAssist(assist);
  g.Outs += 1;
  g.GameOutsPitched(g.CurrentPitcher, field) += 1;
  g.PlayResultCode = 90;
  AddScoreCardEntry(bat, id, "4", std::string("CS ") + std::string(PositionDigit(assist)) + "-2");
}

void StealAttempt() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  if (RunnersOnBase() == 0) {
    int key = 0;
    PopupMessage(screen.ScreenTop + 18, screen.ScreenLeft + 26, " There are no baserunners! ",
                 colors.MessageBoxColor, 2, key);
    return;
  }
  // This one draw decides the steal on every path below. The computer's double-steal choice and
  // the catcher's error use draws of their own.
  const float u = U();
  if (g.RunnerOnThird != 0) {
    StealHome(u);
    return;
  }
  // With third empty, the runner nearest home leads. The check for empty bases above guarantees
  // that this slot is not zero.
  const long lead = g.RunnerOnSecond != 0 ? g.RunnerOnSecond : g.RunnerOnFirst;
  Say(MSG_STEAL, "0", "0", g.HitAndRunOn ? "02" : "01", lead, bat);
  bool doubleSteal = false;
  if (g.RunnerOnFirst != 0 && g.RunnerOnSecond != 0) {
    doubleSteal = BattingSideAsks() ? AskDoubleSteal() : U() < 0.75f;
  }
  StealBase(u, lead, doubleSteal);
}

}  // namespace

// The trailing runner is credited only on a double steal that takes third. In every other case
// `trailingRunner` comes back as 0, which tells StealBase to make no second score card entry.
void CreditStolenBase(long leadRunner, bool stoleThird, bool doubleSteal, long& trailingRunner) {
  const long bat = game.TeamAtBat;
  game.GameStolenBases(RunnerId(leadRunner), bat) += 1;
  trailingRunner = 0;
  if (stoleThird && doubleSteal && game.RunnerOnFirst != 0) {
    game.GameStolenBases(RunnerId(game.RunnerOnFirst), bat) += 1;
    trailingRunner = game.RunnerOnFirst;
  }
}

void STEAL() {
  try {
    StealAttempt();
  } catch (const std::exception& e) {
    ReportPlayError("STEAL_Error", e, 10, 30);
    return;
  }
  // Reached after any attempt that did not throw, including the one refused for empty bases. After
  // an error the trap returns first and this step is skipped.
  CancelAtBat();
}
