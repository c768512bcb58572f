/*
 * Plays one pass of the pitch loop as a chain of cases tried in a fixed order: ordered walk,
 * pickoff, pitch-out, bunt, steal, hit and run, wild pitch or passed ball, foul drive, and last
 * the full plate appearance. The first case that settles the pass returns. A case that leaves the
 * batter up goes through CancelAtBat, which takes back an at-bat and a batting slot that must
 * already have been counted for this pass. Pitch-outs and wild pitches add up across passes toward
 * a walk. Random draws go through one replaceable source, so reordering cases changes the results
 * of a seeded run.
 */
#include "game/pitch_events.h"

#include <cctype>
#include <cstdlib>

#include "console/screen.h"
#include "game/game_state.h"
#include "game/game_steps.h"
#include "game/play_by_play.h"
#include "game/score_card.h"
#include "game/sim_counters.h"
#include "media/sounds.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "teams/league.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

namespace {

// The source lives in a function-local static, so it exists from its first use on; while it is
// empty, U draws from the platform generator.
std::function<float()>& DrawSource() {
  static std::function<float()> source;
  return source;
}

float U() {
  return DrawSource() ? DrawSource()() : platform::Uniform();
}

void Narrate(const char* category, const char* step, const char* detail, long slot, long team) {
  PlayByPlayMessage(category, "0", step, detail, slot, team, 0, 0);
}

long AtBat() {
  return game.TeamAtBat;
}
long InField() {
  return game.TeamInField;
}

void CountBatterFaced() {
  game.GameBattersFaced(game.CurrentPitcher, InField()) += 1;
}

// A walk that ends the plate appearance: the ordered walk and ball four.
void WalkBatter() {
  Walk();
  CountBatterFaced();
  ClearExtraBalls();
}

// Moves the total and the split by the pitcher's hand together. A -1 and its later +1 cancel out
// only if the pitcher's hand is the same at both calls.
void AddAtBat(long delta) {
  game.GameAtBats(game.BatterId, AtBat()) += delta;
  if (PitcherIsLeftHanded())
    game.GameAtBatsVsLeft(game.BatterId, AtBat()) += delta;
  else
    game.GameAtBatsVsRight(game.BatterId, AtBat()) += delta;
}

// Chance of a strikeout on the hit and run by the odds-ratio rule; 0 when a
// rate cannot be worked out (no at-bats or innings, a league rate of 0 or 1).
float HitAndRunStrikeoutChance() {
  const PlayerRecord& batter = Player(game.BattingSlot, AtBat());
  const PlayerRecord& pitcher = Player(game.CurrentPitcher, InField());
  const float bDen =
      static_cast<float>(batter.DatAtBatsOrInnings) + 1.09f * static_cast<float>(batter.DatWalks);
  const float pDen = EstimatePlateAppearances(pitcher.DatAtBatsOrInnings, pitcher.DatHits,
                                              pitcher.DatWalks, pitcher.DatStrikeouts);
  const float l = leagues.LeagueStrikeoutRate[InField()];
  if (bDen <= 0 || pDen <= 0 || l <= 0 || l >= 1) return 0;
  const float b = static_cast<float>(batter.DatStrikeouts) / bDen;
  const float p = static_cast<float>(pitcher.DatStrikeouts) / pDen;
  // With a batter rate of 0.20, a pitcher rate of 0.20 and a league rate of 0.15, x is 0.267 and y
  // is 0.753, giving a chance of about 0.26.
  const float x = b * p / l;
  const float y = (1 - b) * (1 - p) / (1 - l);
  if (x + y <= 0) return 0;
  return x / (x + y);
}

float WildPitchChance() {
  const PlayerRecord& pitcher = Player(game.CurrentPitcher, InField());
  const float pa = EstimatePlateAppearances(pitcher.DatAtBatsOrInnings, pitcher.DatHits,
                                            pitcher.DatWalks, pitcher.DatStrikeouts);
  const float league = leagues.LeagueWalkRate[InField()];
  if (pa <= 0 || league <= 0) return 0;
  // A pitcher who walks batters at the league rate gets 0.017, one at twice that rate 0.034; a
  // runner on third halves either value.
  float w = 0.017f * (static_cast<float>(pitcher.DatWalks) / pa) / league;
  if (game.RunnerOnThird != 0) w /= 2;
  return w;
}

void RunnersMoveUpNarration(long team) {
  // Reads the bases as they stand, so it has to run before Advance moves the runners.
  Narrate(MSG_BASERUNNING, "0", RunnersOnBase() > 1 ? "05" : "04", 0, team);
}

// The pickoff throw to first, when one is possible. TRUE when it ended the pass.
bool Pickoff() {
  // A throw needs a runner on first with second empty, a score margin below 3 and a speed of at
  // least 5; a runner on third does not prevent it.
  if (game.RunnerOnFirst == 0 || game.RunnerOnSecond != 0) return false;
  if (std::labs(game.TeamRuns[1] - game.TeamRuns[2]) >= 3) return false;
  const long s = Player(game.RunnerOnFirst, AtBat()).Speed;
  if (s < 5) return false;
  const float u = U();
  // One draw decides both outcomes. For speed 8, a draw below 0.004 is an out, one from there up
  // to 0.2 sends the runner back, and anything higher means no throw.
  if (u < static_cast<float>(s) * 0.0005f) {
    if (game.PlayDelay != 0) {
      AddPlayByPlay(InField(), "Throw to first...");
      Narrate(MSG_BASERUNNING, "0", "07", game.RunnerOnFirst, AtBat());
      Narrate(MSG_BIG_PLAY, "0", "00", 0, AtBat());
    }
    // The id must be read before first base is cleared, because the score card entry below still
    // needs it.
    const long runnerId = Player(game.RunnerOnFirst, AtBat()).PlayerStatId;
    game.RunnerOnFirst = 0;
    AddScoreCardEntry(AtBat(), runnerId, "1", "1-3 PkOff");
    game.Outs += 1;
    game.GameOutsPitched(game.CurrentPitcher, InField()) += 1;
    game.GameAssists(game.CurrentPitcher, InField(), 1) += 1;
    const long firstBaseman = Player(SlotOfPosition(3), InField()).PlayerStatId;
    game.GamePutouts(firstBaseman, InField(), 3) += 1;
    // The out was made on the bases, so the batter keeps his turn and is charged no at-bat.
    CancelAtBat();
    return true;
  }
  if (u < static_cast<float>(s) * 0.025f) {
    if (game.PlayDelay != 0) {
      AddPlayByPlay(InField(), "Throw to first, the runner back...");
      ShowPlayByPlay(true, false);
      game.PendingPlayByPlay = 0;
    }
    CancelAtBat();
    game.CarryOverStrategy = true;
    return true;
  }
  return false;
}

void WildPitch() {
  if (game.PlayDelay != 0) {
    Narrate(MSG_MISC, "0", "08", 0, InField());
    RunnersMoveUpNarration(InField());
    // The draw is made only when the play is narrated and sound is on, so these settings shift the
    // sequence of later draws.
    if (settings.SoundEffectsOn && U() < 0.33f) {
      Sleep(1000);
      PlaySound(WildPitchSound);
    }
  }
  // The flag is raised just for this advance and lowered right after, so that it does not carry
  // over into the next play.
  game.ErrorOnPlay = true;
  Advance(1, 1, 1);
  game.ErrorOnPlay = false;
  AddScoreCardEntry(AtBat(), 0, "5", "WP");
  game.WildPitchList[InField()] += ZeroPad(IntText(game.CurrentPitcher), 2);
  simCounters.WildPitchCount += 1;
  game.WildPitchesThisAtBat += 1;
  // Wild pitches and pitch-outs count together as balls: two pitch-outs and one wild pitch make 3
  // and the batter stays up, while one more wild pitch makes 4 and walks him.
  if (game.PitchOutsThisAtBat + game.WildPitchesThisAtBat > 3)
    WalkBatter();
  else
    CancelAtBat();
}

// Unlike a wild pitch, this adds nothing to the balls toward a walk, so the batter always stays
// up.
void PassedBall() {
  if (game.PlayDelay != 0) {
    AddPlayByPlay(InField(), "The pitch gets by the catcher...");
    AddPlayByPlay(InField(), "That will be a passed ball!");
    RunnersMoveUpNarration(AtBat());
  }
  game.ErrorOnPlay = true;
  Advance(1, 1, 1);
  game.ErrorOnPlay = false;
  AddScoreCardEntry(AtBat(), 0, "5", "PB");
  const long catcherId = Player(SlotOfPosition(2), InField()).PlayerStatId;
  game.PassedBallList[InField()] += ZeroPad(IntText(catcherId), 2);
  simCounters.PassedBallCount += 1;
  CancelAtBat();
}

// The long foul drive (only with a delay). TRUE when it happened.
bool FoulDrive() {
  const PlayerRecord& batter = Player(game.BattingSlot, AtBat());
  if (batter.DatAtBatsOrInnings <= 0) return false;
  // 30 home runs in 600 at-bats give 30 / 9000, or about 0.0033 per pass that gets this far.
  const float chance = static_cast<float>(batter.DatHomeRuns) /
                       (15.0f * static_cast<float>(batter.DatAtBatsOrInnings));
  if (!(U() < chance)) return false;
  // A right-handed batter drives the ball to position 7 and a left-handed one to 9. Any other hand
  // value bats opposite to the pitcher, so a left-hander on the mound gives 7. The next draw
  // switches the side 15% of the time.
  if (batter.PlayerHand == "R")
    game.BallLocation = 7;
  else if (batter.PlayerHand == "L")
    game.BallLocation = 9;
  else
    game.BallLocation = PitcherIsLeftHanded() ? 7 : 9;
  if (U() < 0.15f) game.BallLocation = game.BallLocation == 7 ? 9 : 7;
  if (settings.SoundEffectsOn) PlayDeepDriveSound();
  const long f = SlotOfPosition(game.BallLocation);
  Narrate(MSG_DEEP_DRIVE, "1", "01", f, InField());
  const char* d = U() < 0.1f ? "02" : "01";
  Narrate(MSG_DEEP_DRIVE, "2", d, f, InField());
  AddPlayByPlay(AtBat(), "Foul ball!");
  CancelAtBat();
  return true;
}

// Called just before a plate appearance is resolved, so passes that end earlier, such as a pickoff
// throw or a wild pitch, do not advance the warm-up.
void WarmupCountdown() {
  if (!settings.WarmupRule) return;
  if (!game.ComputerManages[InField()]) {
    for (long s = 10; s <= PitcherSlotLimit; ++s) {
      long& state = game.WarmupState(s, InField());
      if (state > 0) {
        state -= 1;
        // A negative rest value is held until the count runs out: state 1 with rest -3 becomes
        // state 0 with rest 3.
        if (state == 0 && game.RestDays(s, InField()) < 0)
          game.RestDays(s, InField()) = -game.RestDays(s, InField());
      }
    }
  }
  if (!game.ComputerManages[AtBat()]) {
    for (long s = 10; s <= PitcherSlotLimit; ++s) {
      long& state = game.WarmupState(s, AtBat());
      // While the team bats, the count stops at 2 (4, 3, 2, 2), so the last two steps pass only
      // while it is in the field.
      if (state > 2) state -= 1;
    }
  }
}

}  // namespace

// Passing an empty function returns the draws to the platform generator.
void SetPitchDrawSource(std::function<float()> source) {
  DrawSource() = std::move(source);
}

// True only for the single letter L in either case; an empty or longer hand value counts as not
// left-handed.
bool PitcherIsLeftHanded() {
  const std::string& hand = Player(game.CurrentPitcher, game.TeamInField).PlayerHand;
  return !hand.empty() && std::toupper(static_cast<unsigned char>(hand[0])) == 'L' &&
         hand.size() == 1;
}

// Stepping the slot back by one brings the same batter up again. Call it once per pass, since a
// second call would take back another slot and at-bat.
void CancelAtBat() {
  game.SameBatterContinues = true;
  game.LastBattingSlot[game.TeamAtBat] -= 1;
  AddAtBat(-1);
}

void PitchStep() {
  // 1. The ordered intentional walk.
  if (game.IntentionalWalkOn) {
    WalkBatter();
    return;
  }

  // 2. The pre-pitch chatter.
  if (game.PlayDelay > 0 && frame.GameDisplayOn) {
    // Starting from 0 lets the last chatter line below choose its variant by whether an earlier
    // one has been added.
    game.PendingPlayByPlay = 0;
    const long n = RunnersOnBase();
    const long p = game.CurrentPitcher;
    if (U() < 0.3f) Narrate(MSG_PRE_PITCH, "1", "00", p, InField());
    if (U() < 0.2f) {
      if (n == 1) Narrate(MSG_PRE_PITCH, "2", "01", p, InField());
      if (n > 1) Narrate(MSG_PRE_PITCH, "2", "02", p, InField());
    }
    if (U() < 0.2f) Narrate(MSG_PRE_PITCH, "3", n > 0 ? "01" : "02", p, InField());
    Narrate(MSG_PRE_PITCH, "4", game.PendingPlayByPlay > 0 ? "01" : "02", p, InField());
    ShowPlayByPlay(true, false);
    Sleep(static_cast<int>(450 * game.PlayDelay));
    game.PendingPlayByPlay = 0;
  }

  // 3. A pickoff throw.
  if (Pickoff()) return;

  // 4. The pitch-out.
  if (RunnersOnBase() > 0 && game.PitchOutOn) {
    // Three balls are already counted, so this pitch-out is the fourth and walks the batter before
    // any play with the runners.
    if (game.WildPitchesThisAtBat + game.PitchOutsThisAtBat == 3) {
      WalkBatter();
      return;
    }
    AddPlayByPlay(InField(), "Pitch Out!");
    game.PitchOutsThisAtBat += 1;
    // With no play ordered the pass ends here. With a bunt, steal or hit and run on, PitchOutOn
    // stays set and the cases below take it into account.
    if (!game.StealOn && !game.BuntOn && !game.HitAndRunOn) {
      if (settings.SoundEffectsOn) PlayMittSound();
      AddPlayByPlay(AtBat(), "Runner not going...");
      if (frame.GameDisplayOn) ShowPlayByPlay(true, false);
      game.PendingPlayByPlay = 0;
      CancelAtBat();
      return;
    }
  }

  // 5. The bunt.
  if (game.BuntOn) {
    BUNT();
    // A bunt pulled back or a failed squeeze keeps the batter up, and with
    // him the balls toward his walk.
    ClearExtraBallsIfEnded();
    return;
  }

  // 6. The steal.
  if (game.StealOn) {
    // The attempt is charged to the runner farthest along, third before second before first.
    const long lead = game.RunnerOnThird != 0    ? game.RunnerOnThird
                      : game.RunnerOnSecond != 0 ? game.RunnerOnSecond
                                                 : game.RunnerOnFirst;
    if (lead != 0) {
      game.TeamStealAttempts[AtBat()] += 1;
      game.StealAttempts(Player(lead, AtBat()).PlayerStatId, AtBat()) += 1;
    }
    // In 12% of the cases with a runner on, STEAL is not called: a pitch-out then ends the pass,
    // otherwise control falls through to the later cases.
    if (U() < 0.12f && lead != 0) {
      if (game.PlayDelay != 0) Narrate(MSG_BASERUNNING, "0", "14", lead, AtBat());
      if (game.PitchOutOn) {
        if (settings.SoundEffectsOn) PlayMittSound();
        CancelAtBat();
        return;
      }
      // The pitch is thrown as if no steal had been ordered.
    } else {
      if (settings.SoundEffectsOn) PlayMittSound();
      STEAL();
      return;
    }
  }

  // 7. The hit and run.
  if (game.HitAndRunOn) {
    if (game.PitchOutOn) {
      STEAL();
      return;
    }
    const float k = HitAndRunStrikeoutChance();
    const float u = U();
    // The single draw is cut into bands. With k = 0.26, below 0.26 is a strikeout, up to 0.41 a
    // miss with the runner going, and the remaining 59% goes on to the cases below.
    if (u < k) {
      StrikeOut();
      CountBatterFaced();
      // The plate appearance is over: its extra balls must not count toward
      // the next batter's walk.
      ClearExtraBalls();
      if (game.Outs < 3) {
        // Cleared first so that a 90 found after STEAL comes from this steal and not from an
        // earlier play; it turns the strikeout into a double play.
        game.PlayResultCode = 0;
        STEAL();
        if (game.PlayResultCode == 90) {
          game.PlayNotation += " DP";
          game.TeamDoublePlays[InField()] += 1;
          game.PlayResultCode = 0;
        }
        // STEAL took the at-bat back; the strikeout ended the plate appearance.
        game.SameBatterContinues = false;
        game.LastBattingSlot[AtBat()] += 1;
        AddAtBat(+1);
      }
      return;
    }
    if (u < k + 0.15f) {
      if (settings.SoundEffectsOn) PlaySwingMissSound();
      AddPlayByPlay(AtBat(), "Swing and a miss....");
      STEAL();
      return;
    }
    // The ball is put in play; HitAndRunOn stays set for the plays.
  }

  // 8. The wild pitch and the passed ball.
  if (RunnersOnBase() > 0) {
    const float u = U();
    const float w = WildPitchChance();
    if (u < w) {
      WildPitch();
      return;
    }
    const float q = 0.07f * (1.0f - FieldingPct(SlotOfPosition(2)));
    // The same draw serves both events, the passed ball taking the band just above the wild pitch.
    // With w = 0.017 and a catcher fielding .990, q is 0.0007 and the band ends at 0.0177.
    if (u < w + q) {
      PassedBall();
      return;
    }
  }

  // 9. A long foul drive.
  if (game.PlayDelay != 0 && FoulDrive()) return;

  // 10. The plate appearance.
  WarmupCountdown();
  // Counted here because the batter is now certain to be pitched to; the walk and the hit-and-run
  // strikeout, which return earlier, do their own counting.
  CountBatterFaced();
  ResolvePlateAppearance();
  ClearExtraBallsIfEnded();
  if (game.PlayDelay > 0 && frame.GameDisplayOn) {
    DrawBatterLabel(LastName(Player(game.BattingSlot, AtBat()).PlayerName), "", true);
  }
}
