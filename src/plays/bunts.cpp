// The bunt: pulled back against a pitch-out, bunted for a hit, the sacrifice
// (moving the runners, a force on the lead runner, or popped up), the squeeze
// (the run scores, or the runner is out at the plate), and the plain bunt out.
#include <exception>
#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/score_card.h"
#include "game/sim_counters.h"
#include "media/sounds.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "plays/runners.h"
#include "plays/throws.h"
#include "teams/league.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

using namespace hitplay;

namespace {

float U() {
  return platform::Uniform();
}

// What the error trap shows: the fielder's slot and the covering position.
struct BuntTrace {
  // Set by Bunt once the fielder is drawn. Sacrifice changes it when the ball is handed over to
  // the pitcher, so the trap prints the man whom the narration names.
  long fielderSlot = 0;
  // The position that takes the putout. It stays 0 until a branch has settled who covers the base.
  long cover = 0;
};

// The chance of a bunt hit by the batter's speed: `a` with the bases empty,
// `b` taken off it with runners on.
void BuntHitRates(long speed, float& a, float& b) {
  // The caller uses a - b, so with runners on the chance shrinks to a few percent. Speed 5 gives
  // 0.18 with the bases empty, but 0.18 - 0.13 = 0.05 with a man on.
  if (speed <= 3) {
    a = 0.13f, b = 0.11f;
  } else if (speed <= 6) {
    a = 0.18f, b = 0.13f;
  } else if (speed <= 8) {
    a = 0.23f, b = 0.15f;
  } else {
    a = 0.28f, b = 0.17f;
  }
}

// The chance that the batter gets a sacrifice or squeeze bunt down, from
// how often his line puts him on first (steals and singles) against the
// league's singles.
float SacrificeChance() {
  const long bat = game.TeamAtBat;
  const PlayerRecord& r = Player(game.BattingSlot, bat);
  // Singles are not stored, so they are what is left of the hits after the extra-base hits. For
  // 150 hits with 30 doubles, 5 triples and 15 home runs that is 100.
  const long singles = r.DatHits - r.DatDoubles - r.DatTriples - r.DatHomeRuns;
  const long chances = r.DatAtBatsOrInnings + r.DatWalks;
  float x = 0;
  // A batter without at-bats or walks keeps x = 0, which avoids the division by zero and ends at
  // the 0.35 floor below.
  if (chances > 0) {
    x = static_cast<float>(r.DatStolenBasesOrLosses + singles - r.DatCaughtStealingOrSaves) /
        static_cast<float>(chances);
  }
  float league = leagues.LeagueSingleRate[bat];
  // The test is written as a negation so that a rate of 0, a rate of 1 or more and a NaN all fall
  // back to the default, and the division below has a usable divisor.
  if (!(league > 0 && league < 1)) league = league_defaults::SingleRate;
  const float y = x / league;
  const bool staffPitcher =
      r.PlayerPosition == PosPitcher && r.PlayerStatId <= teams.LastPitcherSlot[bat];
  // A pitcher from the staff loses 0.1 and everybody else 0.2. With x = 0.19 against a league rate
  // of 0.25, y is 0.76, so a position player gets 0.56 and a staff pitcher 0.66.
  float z = staffPitcher ? y - 0.1f : y - 0.2f;
  // The two limits keep the result between 0.35 and 0.85, so neither success nor failure is ever
  // certain, whatever the batter's line says.
  if (z < 0.35f) z = 0.35f;
  if (z > 0.85f) z = 0.85f;
  return z;
}

// The next batter (after slot 9 comes slot 1) plays position 1.
bool PitcherBatsNext() {
  const long next = game.BattingSlot >= 9 ? 1 : game.BattingSlot + 1;
  return Player(next, game.TeamAtBat).PlayerPosition == PosPitcher;
}

void BatterLine(std::string_view category, std::string_view step, std::string_view detail) {
  Say(category, "0", step, detail, game.BattingSlot, game.TeamAtBat);
}

// Bunt calls this only with a runner on third and fewer than two outs, so the single out made on
// either path cannot end the half-inning.
void Squeeze(BuntTrace& trace, float z, bool pitchOut) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  const long runner = g.RunnerOnThird;
  Say(MSG_BUNT, "0", "0", "04", 0, bat);
  // With the infield in, the chance drops by a third: 0.60 becomes about 0.40.
  const float chance = g.InfieldTightOn ? 0.66f * z : z;
  // The pitch-out defeats the squeeze whatever the draw says.
  const bool works = U() < chance && !pitchOut;

  if (works) {
    PlayPlaySound(PlayBuntSound);
    Say(MSG_BUNT, "0", "0", "10", runner, bat);
    Say(MSG_RUNNER_SAFE, "0", "0", "05", runner, bat);
    // The runners move before the out at first is counted, and the man on third scores with this
    // call.
    Advance(1, 1, 1);
    Say(MSG_GROUNDER, "4", "3", "00", g.BattingSlot, bat);
    g.Outs += 1;
    g.GameOutsPitched(g.CurrentPitcher, field) += 1;
    g.GameSacHits(g.BatterId, bat) += 1;
    TakeBackAtBat();
    // The notation already holds the fielder's digit. A ball to the catcher becomes "2-3 SQZ".
    // When the first baseman fields it he has left his bag, so the second baseman covers and it
    // reads "3-4 SQZ".
    if (g.BallLocation != PosFirstBase) {
      g.PlayNotation += "-3 SQZ";
      CreditAssist(g.BallLocation);
      trace.cover = PosFirstBase;
      CreditPutout(PosFirstBase);
    } else {
      g.PlayNotation += "-4 SQZ";
      trace.cover = PosSecondBase;
      CreditPutout(PosSecondBase);
    }
    g.GameBattersFaced(g.CurrentPitcher, field) += 1;
    return;
  }

  if (pitchOut) SayText(field, "They Pitchout!");
  BatterLine(MSG_BUNT, "0", "03");
  Say(MSG_BUNT, "0", "0", "10", runner, bat);
  SayText(bat, "He is...OUT at the plate!");
  Say(MSG_MISC, "0", "0", "11", 0, field);
  g.Outs += 1;
  g.GameOutsPitched(g.CurrentPitcher, field) += 1;
  const long id = StatIdOf(runner, bat);
  // Third has to be emptied before Advance, because the man on second moves up to it.
  g.RunnerOnThird = 0;
  Advance(1, 1, 0);
  // The batter's turn is not over, so his notation is emptied and the out is written as an entry
  // of its own under the runner's id.
  g.PlayNotation.clear();
  AddScoreCardEntry(bat, id, "4", "1-2 Bad SQZ");
  trace.cover = PosCatcher;
  CreditPutout(PosCatcher);
  g.GameCaughtStealing(id, bat) += 1;
  CancelAtBat();
  // No ball is left in play, the same state in which the plain pitch-out leaves it.
  g.BallLocation = 0;
}

// Runners are on and there are fewer than two outs when this is called. Either path makes exactly
// one out: the batter at first, the lead runner, or the batter on a pop-up.
void Sacrifice(BuntTrace& trace, float z) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  PlayPlaySound(PlayBuntSound);
  BatterLine(MSG_BUNT, "0", "01");
  // With the infield in, the batter's own skill no longer counts and the chance is a flat 0.55.
  const float chance = g.InfieldTightOn ? 0.55f : z;

  if (U() < chance) {
    simCounters.SimSacrificeOK += 1;
    BatterLine(MSG_BUNT, "0", "02");
    Say(MSG_BUNT, "0", "0", "11", trace.fielderSlot, field);
    g.Outs += 1;
    g.GameOutsPitched(g.CurrentPitcher, field) += 1;
    g.GameSacHits(g.BatterId, bat) += 1;
    // Only a successful sacrifice takes back the at-bat; the failed ones below leave it charged.
    TakeBackAtBat();
    Advance(1, 1, 0);  // a runner on third holds
    Say(MSG_GROUNDER, "4", "3", "00", g.BattingSlot, bat);
    BatterLine(MSG_BUNT, "0", "07");
    // Somebody else has to cover first when the first baseman fields the bunt. Here it is the
    // pitcher, which gives "3-1 SAC".
    if (g.BallLocation != PosFirstBase) {
      g.PlayNotation += "-3 SAC";
      CreditAssist(g.BallLocation);
      trace.cover = PosFirstBase;
      CreditPutout(PosFirstBase);
    } else {
      g.PlayNotation += "-1 SAC";
      trace.cover = PosPitcher;
      CreditPutout(PosPitcher);
    }
    g.GameBattersFaced(g.CurrentPitcher, field) += 1;
    return;
  }

  simCounters.SimSacrificeFail += 1;
  // The out is counted before the branch, since the force and the pop-up each cost one.
  g.Outs += 1;
  g.GameOutsPitched(g.CurrentPitcher, field) += 1;
  // The drawn-in infield gets the lead runner nine times in ten, otherwise it is an even chance
  // between the force and the pop-up.
  const float forceChance = g.InfieldTightOn ? 0.9f : 0.5f;
  if (U() < forceChance) {
    // The lead runner is forced; the batter is safe at first.
    trace.cover = PosSecondBase;
    std::string suffix = " FO";
    // With third empty and a man on second, he is the lead runner and the play goes to third. In
    // the other case the man from first is out at second, and a runner on third stays there.
    if (g.RunnerOnThird == 0 && g.RunnerOnSecond != 0) {
      trace.cover = PosThirdBase;
      // With first base empty the man on second was not forced, so the play is marked as a
      // fielder's choice.
      if (g.RunnerOnFirst == 0) suffix = " FC";
      if (g.BallLocation == PosThirdBase) {
        // The third baseman cannot throw to himself: the pitcher fielded it.
        g.BallLocation = PosPitcher;
        // Slot and notation must follow the new fielder, or the narration and the score card would
        // still name the third baseman.
        trace.fielderSlot = SlotOfPosition(PosPitcher);
        g.PlayNotation = "1";
      }
      // The bases are shifted by hand: the lead runner goes off, then the man on first takes
      // second, so first is free when the batter is put there.
      g.RunnerOnSecond = 0;
      if (g.RunnerOnFirst != 0) {
        g.RunnerOnSecond = g.RunnerOnFirst;
        g.RunnerOnFirst = 0;
      }
    } else {
      g.RunnerOnFirst = 0;
    }
    BatterToBase(1);
    g.PlayNotation += "-";
    g.PlayNotation += PositionDigit(trace.cover);
    g.PlayNotation += suffix;
    CreditAssist(g.BallLocation);
    CreditPutout(trace.cover);
    BatterLine(MSG_BUNT, "0", "02");
    Say(MSG_BUNT, "0", "0", "11", trace.fielderSlot, field);
    Say(MSG_BUNT, "0", "0", "06", 0, field);
    BatterLine(MSG_BUNT, "0", "08");
  } else {
    // Popped up and caught.
    CreditPutout(g.BallLocation);
    Say(MSG_POP_UP, "0", "3", "00", 0, bat);
    Say(MSG_BUNT, "0", "0", "09", trace.fielderSlot, field);
  }
  g.GameBattersFaced(g.CurrentPitcher, field) += 1;
}

// The order matters: fielder, pitch-out, bunt hit, plain out, and only then squeeze or sacrifice.
// Each branch that settles the play returns, so the later ones can rely on runners being on with
// fewer than two outs.
void Bunt(BuntTrace& trace) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;

  // The fielder: pitcher, catcher, first or third baseman.
  g.BallLocation = g.RandomPick4 == 4 ? PosThirdBase : g.RandomPick4;
  // The notation starts with the fielder's digit, and the branches append to it or replace it.
  g.PlayNotation = std::string(PositionDigit(g.BallLocation));
  trace.fielderSlot = SlotOfPosition(g.BallLocation);

  bool pitchOut = false;
  if (g.PitchOutOn) {
    if (g.RunnerOnThird != 0 && g.Outs < 2) {
      pitchOut = true;  // the squeeze meets the pitch-out
    } else {
      SayText(field, "Pitchout!");
      SayText(bat, "The batter pulls the bat back...");
      SayText(bat, "And the runner holds...");
      CancelAtBat();
      g.PlayNotation.clear();
      g.BallLocation = 0;
      return;
    }
  }

  if (!pitchOut) {
    float a = 0, b = 0;
    BuntHitRates(Player(g.BattingSlot, bat).Speed, a, b);
    if (RunnersOnBase() == 0) b = 0;
    // The infield playing in rules out the bunt hit altogether.
    if (U() < a - b && !g.InfieldTightOn) {
      PlayPlaySound(PlayBuntSound);
      BatterLine(MSG_BUNT, "0", "01");
      BatterLine(MSG_BUNT, "0", "02");
      Say(MSG_GROUNDER, "4", "2", "00", trace.fielderSlot, field);
      Say(MSG_INFIELD_HIT, "0", "0", "01", 0, bat);
      // The runners go first, so first base is vacated before the batter is put on it.
      Advance(1, 1, 1);
      BatterToBase(1);
      CreditHit();
      g.GameBattersFaced(g.CurrentPitcher, field) += 1;
      g.PlayNotation = "1B";
      return;
    }

    if (RunnersOnBase() == 0 || g.Outs == 2) {
      // Nothing to sacrifice for: thrown out at first.
      PlayPlaySound(PlayBuntSound);
      BatterLine(MSG_BUNT, "0", "01");
      BatterLine(MSG_BUNT, "0", "02");
      Say(MSG_GROUNDER, "4", "2", "00", trace.fielderSlot, field);
      Say(MSG_GROUNDER, "4", "3", "00", g.BattingSlot, bat);
      g.Outs += 1;
      g.GameOutsPitched(g.CurrentPitcher, field) += 1;
      if (g.BallLocation != PosFirstBase) {
        g.PlayNotation += "-3";
        CreditAssist(g.BallLocation);
      } else {
        // The first baseman makes the play alone: "3UN", with no assist.
        g.PlayNotation += "UN";
      }
      trace.cover = PosFirstBase;
      CreditPutout(PosFirstBase);
      g.GameBattersFaced(g.CurrentPitcher, field) += 1;
      return;
    }
  }

  const float z = SacrificeChance();

  bool squeeze = false;
  if (g.RunnerOnThird != 0) {
    // Only first and third leaves a choice, because the sacrifice can then move the man on first.
    // Any other situation with a man on third is always a squeeze.
    if (g.RunnerOnFirst != 0 && g.RunnerOnSecond == 0) {
      if (BattingSideAsks()) {
        squeeze = AskPopup(" Attempt squeeze? [y/N]", 30);
      } else {
        const float speed = static_cast<float>(Player(g.RunnerOnThird, bat).Speed);
        // For the computer a runner with speed 6 goes two times in three. He always goes if the
        // pitcher bats next, but never against a drawn-in infield.
        squeeze = (U() < speed / 9 || PitcherBatsNext()) && !g.InfieldTightOn;
      }
    } else {
      squeeze = true;
    }
  }

  if (squeeze) {
    Squeeze(trace, z, pitchOut);
  } else {
    Sacrifice(trace, z);
  }
}

}  // namespace

void BUNT() {
  // Declared outside the try block so that the handler can still print how far the play had come.
  // Changes made to the game before the exception are not undone.
  BuntTrace trace;
  try {
    Bunt(trace);
  } catch (const std::exception& e) {
    PrintAt(10, 30, PlayErrorText("BUNT_Error", e), colors.TextColor);
    std::string values = "wag=" + IntText(trace.fielderSlot) +
                         " WhoAtPos=" + IntText(game.BallLocation) + " n=" + IntText(trace.cover);
    PrintAt(11, 30, values, colors.TextColor);
    WaitForKey();
  }
}
