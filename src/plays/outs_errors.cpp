// Outs and errors on balls in play: strikeout or ball in play, the ground
// ball and the ball in the air, the fielder's error, the infield fly rule, the
// dropped fly; the outfielder's error on a base hit; the fielder pickers.
#include "plays/outs_errors.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/game_state.h"
#include "game/pitch_events.h"
#include "game/score_card.h"
#include "game/sim_counters.h"
#include "media/sounds.h"
#include "platform/random.h"
#include "plays/outcome_model.h"
#include "plays/plays.h"
#include "plays/runners.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "teams/league.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/narration.h"

// --- Fielding bookkeeping -----------------------------------------------------------------

long FielderSlot(long position) {
  return SlotOfPosition(position);
}

namespace {
long FielderId(long position) {
  return Player(FielderSlot(position), game.TeamInField).PlayerStatId;
}
}  // namespace

void ChargeError(long position, bool costsNoOut) {
  GameState& g = game;
  const long field = g.TeamInField;
  const long id = FielderId(position);
  g.TeamErrors[field] += 1;
  g.HalfErrors += 1;
  if (costsNoOut) g.HalfAdvanceErrors += 1;
  g.PlayedPosition(id, field, position) += 1;
  g.GameErrors(id, field) += 1;
  simCounters.ErrorsByPosition[position] += 1;
}

void CreditPutout(long position) {
  game.GamePutouts(FielderId(position), game.TeamInField, position) += 1;
}

void CreditAssist(long position) {
  game.GameAssists(FielderId(position), game.TeamInField, position) += 1;
}

void TakeBackPutout(long position) {
  auto& n = game.GamePutouts(FielderId(position), game.TeamInField, position);
  if (n > 0) n -= 1;
}

void TakeBackAssist(long position) {
  auto& n = game.GameAssists(FielderId(position), game.TeamInField, position);
  if (n > 0) n -= 1;
}

// --- Fielder pickers ----------------------------------------------------------------------

long PickInfielder(float spray) {
  const float a = static_cast<float>(21 - RandomInt(41)) / 100.0f;
  const float b = static_cast<float>(41 - RandomInt(81)) / 100.0f;
  const float x = spray + a + b;
  if (x > 0.78f) return 5;
  if (x > 0.51f) return 6;
  if (x > 0.26f) return 4;
  if (x > 0.18f) return 1;
  if (x > 0.16f) return 2;
  return 3;
}

long PickOutfielder(float spray) {
  const float x = spray + static_cast<float>(36 - RandomInt(71)) / 100.0f;
  if (x > 0.66f) return 7;
  if (x > 0.32f) return 8;
  return 9;
}

long NearestOutfielder(long position, bool centre) {
  if (centre) return 8;
  switch (position) {
    case 5:
    case 6:
      return 7;
    case 1:
    case 2:
      return 8;
    case 3:
    case 4:
      return 9;
    default:
      return position;
  }
}

// --- The outfielder's error on a base hit -------------------------------------------------------

void FieldingErrorCheck(long position) {
  GameState& g = game;
  g.FieldingErrorMade = false;
  const long slot = FielderSlot(position);
  const float fp = FieldingPct(slot);
  if (platform::Uniform() < fp + 0.5f * (1 - fp)) return;

  g.FieldingErrorMade = true;
  ChargeError(position, true);
  if (Narrating()) {
    Say(MSG_FIELDING_ERROR, "0", "0", platform::Uniform() < 0.5f ? "03" : "04", slot,
        g.TeamInField);
    Say(MSG_BASERUNNING, "0", "0", RunnersOnBase() >= 2 ? "05" : "04", 0, g.TeamAtBat);
  }
  // Every runner moves up one base; those runs are unearned and earn no RBI.
  const bool before = g.ErrorOnPlay;
  g.ErrorOnPlay = true;
  Advance(1, 1, 1);
  g.ErrorOnPlay = before;
  g.PlayNotation += "/E-";
  g.PlayNotation += PositionDigit(position);
}

// --- Strikeout, ground ball or ball in the air
// ------------------------------------------------------

namespace {

// Switches the sound effects off for the rest of a scope.
class SoundOff {
 public:
  SoundOff() : saved_(settings.SoundEffectsOn) { settings.SoundEffectsOn = false; }
  ~SoundOff() { settings.SoundEffectsOn = saved_; }
  SoundOff(const SoundOff&) = delete;
  SoundOff& operator=(const SoundOff&) = delete;

 private:
  bool saved_;
};

void GroundBall(float spray) {
  GameState& g = game;
  const long field = g.TeamInField;
  g.BallLocation = PickInfielder(spray);
  const long position = g.BallLocation;
  const long slot = FielderSlot(position);
  const float fp = position == 1 ? constants.FieldingPctNorm[1] : FieldingPct(slot);
  const std::string_view p = PositionDigit(position);

  if (platform::Uniform() > 0.98f * fp) {
    // The fielder's error: the batter reaches.
    g.ErrorOnPlay = true;
    ChargeError(position);
    Say(MSG_GROUNDER, p, "1", "00", slot, field);
    switch (g.RandomPick4) {
      case 1:  // the throw to the covering man is bad
        if (position == 3) {
          SayText(field, "He flips to the pitcher covering...");
        } else {
          Say(MSG_GROUNDER, p, "2", "00", slot, field);
        }
        Say(MSG_FIELDING_ERROR, "0", "0", "02", slot, field);
        g.ReachedOnCoverError = true;
        break;
      default:
        if (position == 1 || position == 2) {
          Say(MSG_GROUNDER_ERROR, p, "0", "00", slot, field);
          g.ReachedOnError = true;
        } else if (g.RandomPick4 == 2) {
          // Past him into the outfield: played as a ball through the infield.
          Say(MSG_GROUNDER_ERROR, p, "0", "02", slot, field);
        } else {
          Say(MSG_GROUNDER_ERROR, p, "0", "01", slot, field);
          g.ReachedOnError = true;
        }
        break;
    }
    Say(MSG_FIELDING_ERROR, "0", "0", "09", slot, field);
    g.PlayNotation = "E-";
    g.PlayNotation += p;
    ResolveSingle();
    return;
  }

  g.PlayNotation = p;
  Ground();
  g.GameOutsPitched(g.CurrentPitcher, field) += 1;
}

// Where a ball in the air goes: the outfielder the spray picks, re-aimed to
// an infielder or the catcher for the short ones.
long AimAirBall(long outfielder, float w) {
  switch (outfielder) {
    case 7:
      return w <= 0.24f ? 7 - RandomInt(2) : 7;
    case 8:
      if (w <= 0.1f) return 4;
      if (w <= 0.2f) return 6;
      if (w > 0.47f && w < 0.52f) return 2;
      return 8;
    default:
      return w <= 0.24f ? 5 - RandomInt(2) : 9;
  }
}

void AirBall(float spray) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;

  // 1. Where it goes.
  bool foul = false;
  bool popUp = false;
  const float w = platform::Uniform();
  g.BallLocation = AimAirBall(PickOutfielder(spray), w);
  const long position = g.BallLocation;
  const long slot = FielderSlot(position);
  const std::string_view p = PositionDigit(position);
  g.NoRbiOnPlay = false;
  const float x = platform::Uniform();

  // 2. A line drive or a pop-up in the infield.
  if (position < 7) {
    if (x < 0.1f && position != 2) {
      PlayPlaySound(PlayInfieldLinerSound);
      Say(MSG_INFIELD_LINER, "0", "0", "00", slot, field);
      // The request to double a runner off, handed to the catch.
      g.NoRbiOnPlay = x < 0.05f || g.HitAndRunOn;
    } else {
      popUp = true;
      PlayPlaySound(PlayPopUpSound);
      Say(MSG_POP_UP, "0", "1", "00", 0, bat);
      Say(MSG_POP_UP, "0", "2", "00", slot, field);
      const float y = platform::Uniform();
      foul = ((position == 3 || position == 5) && y < 0.3f) || (position == 2 && y < 0.7f);
      if (foul) Say(MSG_MISC, "0", "0", "20", slot, field);
    }
  }

  // 3. The fielder.
  const float fp = FieldingPct(slot);
  bool lineDrive = platform::Uniform() < 0.11f;
  bool deep = false;
  std::string_view detail = "01";

  // 4. In the outfield: a deep drive, a line drive or a fly.
  bool deepDrive = false;
  if (position >= 7) {
    if (platform::Uniform() < 0.06f) {
      deepDrive = true;
      if (Narrating()) {
        PlayPlaySound(PlayDeepDriveSound);
        Say(MSG_DEEP_DRIVE, "0", "1", "01", slot, field);
        Say(MSG_DEEP_DRIVE, "0", "2", platform::Uniform() < 0.1f ? "02" : "01", slot, field);
      }
      detail = "01";
      lineDrive = true;
      deep = true;
    } else {
      detail = platform::Uniform() < 0.5f ? "01" : "02";
      if (lineDrive) {
        PlayPlaySound(detail == "01" ? PlayDeepDriveSound : PlayLineDriveSound);
        Say(MSG_LINE_DRIVE, "0", "1", detail, slot, field);
        Say(MSG_LINE_DRIVE, "0", "2", detail, slot, field);
        Say(MSG_LINE_DRIVE, "0", "3", detail, slot, field);
      } else {
        PlayPlaySound(PlayFlyBallSound);
        Say(MSG_FLY_BALL, "0", "1", "00", slot, field);
        Say(MSG_FLY_BALL, "0", "2", "00", slot, field);
      }
      // Without narration there are no words for the catch to read the
      // depth of the fly from: a draw stands in for them.
      if (!Narrating()) deep = platform::Uniform() < 0.38f;
    }
  }

  // 5. The error roll; a deep drive is always caught.
  if (!deepDrive) {
    const float t = position < 7 ? std::min(1.03f * fp, 0.99999f) : fp + 0.4f * (1 - fp);
    if (platform::Uniform() > t) {
      // 6. Dropped. The infield fly rule covers a fair pop-up in the
      // infield with first and second taken and fewer than two out (a
      // line drive is no infield fly): the batter is out, nobody moves.
      if (popUp && !foul && g.RunnerOnFirst != 0 && g.RunnerOnSecond != 0 && g.Outs < 2) {
        Say(MSG_FIELDING_ERROR, "0", "0", "01", slot, field);
        SayText(field, "Infield fly rule is in effect! (No error)");
        SayText(field, "Batter is declared out! No advance...");
        g.PlayNotation = "I-FLY-";
        g.PlayNotation += p;
        g.Outs += 1;
        g.GameOutsPitched(g.CurrentPitcher, field) += 1;
        CreditPutout(position);
        return;
      }
      g.ErrorOnPlay = true;
      ChargeError(position);
      Say(MSG_FIELDING_ERROR, "0", "0", "01", slot, field);
      Say(MSG_FIELDING_ERROR, "0", "0", "09", slot, field);
      g.PlayNotation = "E-";
      g.PlayNotation += p;
      if (foul) {
        // A dropped foul: logged at once, and the same batter stays up.
        std::string entry = g.PlayNotation;
        entry += " (Foul)";
        AddScoreCardEntry(bat, g.BatterId, SC_PLAY, entry);
        CancelAtBat();
        return;
      }
      SoundOff quiet;
      if (position < 7) {
        g.ReachedOnError = true;
        ResolveSingle();
      } else {
        ResolveDouble();
      }
      return;
    }
  }

  // 7. The catch.
  g.PlayNotation = p;
  if (foul) g.PlayNotation += " (Foul)";
  CreditPutout(position);
  FLY(g.NoRbiOnPlay, lineDrive, deep, detail);
  g.GameOutsPitched(g.CurrentPitcher, field) += 1;
}

void PlayBallNotHit() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  const PlayerRecord& batter = Player(g.BattingSlot, bat);
  const PlayerRecord& pitcher = Player(g.CurrentPitcher, field);

  // 1-2. The strikeout chance.
  const long batterOuts = batter.DatAtBatsOrInnings - batter.DatHits;
  const float bK = batterOuts > 0
                       ? static_cast<float>(batter.DatStrikeouts) / static_cast<float>(batterOuts)
                       : 0.25f;
  float league = leagues.LeagueStrikeoutsPerOut[field];
  if (!(league > 0 && league < 1)) league = 0.239f;
  // A pitcher whose line shows no innings strikes batters out at the
  // league's rate.
  const float pK = pitcher.DatAtBatsOrInnings > 0
                       ? static_cast<float>(pitcher.DatStrikeouts) /
                             (3.0f * static_cast<float>(pitcher.DatAtBatsOrInnings))
                       : league;
  const float K = OddsRatio(pK, bK, league, 0.239f);

  // 3-4. Ground balls: fewer from a tiring pitcher.
  float Q = 1.85f;
  if (teams.HasStartsData[field] && pitcher.DatGames != 0 && pitcher.DatAtBatsOrInnings != 0) {
    const long limit = std::max<long>(PitchCountLimit(g.CurrentPitcher, field), 1);
    Q = std::min(
        Q + 0.25f * (static_cast<float>(g.PitchCount[field]) / static_cast<float>(limit)) - 0.15f,
        2.2f);
  }
  const float G = K + (1 - K) / Q;

  // 5. Strikeout, or the ball is put in play (always on a hit-and-run).
  float v = 0;
  if (!g.HitAndRunOn) {
    v = platform::Uniform();
    if (v < K) {
      StrikeOut();
      return;
    }
  } else {
    const int n = static_cast<int>(std::nearbyint(1000.0f * (1 - K)));
    v = static_cast<float>(1000 - RandomInt(n)) / 1000.0f;
    Say(MSG_STEAL, "0", "0", "02", 0, bat);
  }
  // The ball's own narration starts with the next queued line.
  plays.FirstBallLine = g.PendingPlayByPlay + 1;

  // 6. On the ground or in the air.
  const float spray = SprayValue();
  if (v <= G) {
    GroundBall(spray);
  } else {
    AirBall(spray);
  }
}

}  // namespace

void OUTorERR() {
  try {
    PlayBallNotHit();
  } catch (const std::exception& e) {
    ReportPlayError("OUTorERR_Error", e, 10, 30);
  }
}
