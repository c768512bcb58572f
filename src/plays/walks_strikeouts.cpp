// Walks, hit batsmen and strikeouts: the plate-appearance endings without a
// batted ball.
#include <string>

#include "game/game_state.h"
#include "game/sim_counters.h"
#include "media/sounds.h"
#include "platform/random.h"
#include "plays/outcome_model.h"
#include "plays/outs_errors.h"
#include "plays/plays.h"
#include "plays/runners.h"
#include "plays/throws.h"
#include "teams/league.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

namespace {

// The runners forced by the batter's taking first move up; then the batter
// is on first, his run earnable.
void ForcedAdvanceAndBatterToFirst() {
  const GameState& g = game;
  // A runner is forced only when every base behind him is taken. With first and third occupied,
  // only the man on first moves; with first empty, nobody does.
  if (g.RunnerOnFirst != 0) {
    if (g.RunnerOnSecond != 0 && g.RunnerOnThird != 0) {
      Advance(1, 1, 1);
    } else if (g.RunnerOnSecond != 0) {
      Advance(1, 1, 0);
    } else {
      Advance(1, 0, 0);
    }
  }
  // Comes after the advance, so that a forced runner has already left first base.
  BatterToBase(1);
}

std::string TwoDigits(long n) {
  return ZeroPad(IntText(n), 2);
}

}  // namespace

void Walk() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  PlayPlaySound(PlayMittSound);
  Say(MSG_WALK, "0", "0", g.IntentionalWalkOn ? "02" : "01", g.BattingSlot, bat);

  ForcedAdvanceAndBatterToFirst();

  // A walk is no at-bat, so the count about to be made for this plate appearance is offset
  // beforehand.
  hitplay::TakeBackAtBat();
  if (PitcherThrowsLeft()) {
    g.GameWalksVsLeft(g.BatterId, bat) += 1;
  } else {
    g.GameWalksVsRight(g.BatterId, bat) += 1;
  }
  g.GameWalks(g.BatterId, bat) += 1;
  g.GameWalksAllowed(g.CurrentPitcher, g.TeamInField) += 1;

  g.PlayNotation = g.IntentionalWalkOn ? "Int BB" : "BB";
}

void HitByPitch() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  PlayPlaySound(PlayMittSound);
  Say(MSG_MISC, "0", "0", "16", g.BattingSlot, bat);
  Say(MSG_MISC, "0", "0", "17", g.BattingSlot, bat);

  ForcedAdvanceAndBatterToFirst();

  hitplay::TakeBackAtBat();
  g.GameHitByPitch(g.BatterId, bat) += 1;
  g.GameHitBatsmen(g.CurrentPitcher, g.TeamInField) += 1;

  g.PlayNotation = "HBP";
  // Each entry is the pitcher's number followed by the batter's, zero-padded: pitcher 7 hitting
  // batter 12 appends "0712".
  g.HitBatsmanList[g.TeamInField] += TwoDigits(g.CurrentPitcher) + TwoDigits(g.BatterId);
  simCounters.SimHitByPitch += 1;
}

// Books the strikeout in full first, then, if the third strike gets away, reverses only the out,
// the pitcher's out and the catcher's putout. Both strikeout counts stand, so a pitcher can have
// more strikeouts than outs in an inning.
void StrikeOut() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;

  // 1. The out.
  g.Outs += 1;
  g.GameStrikeouts(g.BatterId, bat) += 1;
  if (PitcherThrowsLeft()) {
    g.GameStrikeoutsVsLeft(g.BatterId, bat) += 1;
  } else {
    g.GameStrikeoutsVsRight(g.BatterId, bat) += 1;
  }
  g.GameOutsPitched(g.CurrentPitcher, field) += 1;
  g.GamePitcherStrikeouts(g.CurrentPitcher, field) += 1;
  CreditPutout(2);

  // 2. Narration.
  if (Narrating()) {
    if (g.HitAndRunOn) {
      SayText(bat, "Swing and a miss!");
      SayText(bat, "Struck him out!");
      PlayPlaySound(PlaySwingMissSound);
    } else {
      // One draw picks the detail for both lines and the sound, so the words and the effect agree.
      const std::string_view detail = platform::Uniform() < 0.5f ? "01" : "02";
      Say(MSG_STRIKEOUT, "0", "1", detail, g.BattingSlot, bat);
      Say(MSG_STRIKEOUT, "0", "2", detail, g.BattingSlot, bat);
      PlayPlaySound(detail == "01" ? PlaySwingMissSound : PlayMittSound);
    }
  }

  // 3. The notation.
  g.PlayNotation = "K";

  // 4. Dropped third strike, only with the bases empty.
  if (RunnersOnBase() != 0) return;
  // This single draw decides both the wild pitch and the passed ball, whose chances lie end to end
  // on the same scale.
  const float u = platform::Uniform();
  const PlayerRecord& pitcher = Player(g.CurrentPitcher, field);
  float plateAppearances = EstimatePlateAppearances(pitcher.DatAtBatsOrInnings, pitcher.DatHits,
                                                    pitcher.DatWalks, pitcher.DatStrikeouts);
  // Keeps the division below from failing for a pitcher without recorded plate appearances.
  if (!(plateAppearances > 0)) plateAppearances = 1;
  // The pitcher's walk rate relative to the league's scales a small base chance: at exactly the
  // league rate it is 0.017 / 9, about 0.0019.
  const float wild = static_cast<float>(pitcher.DatWalks) / plateAppearances /
                     LeagueRate(kWalk, field) * 0.017f / 9.0f;
  bool wildPitch = false;
  if (wild > u) {
    wildPitch = true;
    g.WildPitchList[field] += TwoDigits(g.CurrentPitcher);
    g.PlayNotation += "-DTS WP";
  } else {
    const long catcher = SlotOfPosition(2);
    const float passed = 0.03f * (1 - FieldingPct(catcher));
    // The passed ball takes the stretch just above the wild pitch's. With wild at 0.0019 and a
    // catcher fielding .990, passed is 0.0003, so a draw of 0.0020 is a passed ball and 0.0030
    // leaves the batter out.
    if (!(wild + passed > u)) return;
    g.PassedBallList[field] += TwoDigits(Player(catcher, field).PlayerStatId);
    g.PlayNotation += "-DTS PB";
  }

  // The batter reaches first; the strikeout stays counted.
  g.Outs -= 1;
  // Must mirror the credits given at the top; a credit added there for the out has to be taken
  // back here too.
  g.GameOutsPitched(g.CurrentPitcher, field) -= 1;
  TakeBackPutout(2);
  SayText(field, "The ball gets away!");
  SayText(bat, "And the batter is going to be safe at first!");
  SayText(field, wildPitch ? "Score that one a 'wild pitch'" : "Score that one a 'passed ball'");
  BatterToBase(1, true);
}
