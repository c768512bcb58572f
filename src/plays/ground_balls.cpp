// Ground balls: first base open, the plays at the plate, the catch at
// first; with a runner on first the force plays and the double plays.
#include "plays/ground_balls.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "media/sounds.h"
#include "platform/random.h"
#include "plays/outs_errors.h"
#include "plays/plays.h"
#include "plays/runners.h"
#include "shell/settings.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

namespace {

std::string_view Variety(long n) {
  static constexpr std::string_view kVarieties[] = {"01", "02", "03", "04"};
  // The clamp keeps the index inside the table, so a number below 1 gives "01" and one above 4
  // gives "04".
  return kVarieties[std::clamp<long>(n, 1, 4) - 1];
}

void Trace(std::string_view marker) {
  // The markers pile up into a trail of the branches taken, which Ground prints if the play fails.
  // An ordinary out at first reads "12DFB*999*".
  plays.GroundTrace += marker;
}

// Line `n` of the queue, or empty when it holds none (only lines
// 1..PendingPlayByPlay are this pitch's).
std::string_view QueuedLine(long n) {
  if (n < 1 || n > game.PendingPlayByPlay || n > PlayByPlayQueueSize) return {};
  return game.PlayByPlayQueue[n];
}

bool ContainsUpper(std::string_view line, std::string_view word) {
  if (word.size() > line.size()) return false;
  // Only the line is folded to upper case, so the word has to be passed in capitals.
  for (size_t i = 0; i + word.size() <= line.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && std::toupper(static_cast<unsigned char>(line[i + k])) ==
                                  static_cast<unsigned char>(word[k])) {
      ++k;
    }
    if (k == word.size()) return true;
  }
  return false;
}

void SayFirstBasemanError() {
  const long firstBaseman = FielderSlot(3);
  Say(MSG_FIELDING_ERROR, "0", "0", "05", firstBaseman, game.TeamInField);
  Say(MSG_FIELDING_ERROR, "0", "0", "09", firstBaseman, game.TeamInField);
}

void TakeBackPitcherOut() {
  // The plays below raise Outs for a single out without touching the pitcher's total, so his one
  // out counts as booked already. A play on which nobody is out has to take it back.
  game.GameOutsPitched(game.CurrentPitcher, game.TeamInField) -= 1;
}

void AddPitcherOut() {
  // The counterpart for the double play, which needs one more than the out already booked.
  game.GameOutsPitched(game.CurrentPitcher, game.TeamInField) += 1;
}

void AppendNotation(std::string_view text) {
  game.PlayNotation += text;
}

// --- First base open ------------------------------------------------------------------------

void RoutinePlayAtFirst(GroundPlay& play) {
  GameState& g = game;
  const long field = g.TeamInField;
  // The catch is decided before a word is said, because the last line differs between an out and
  // an error.
  FirstBaseCatch(play);
  if (play.colour) {
    PlayPlaySound(play.variety == "04" ? PlayFieldingSound : PlayThrowSound);
    Say(MSG_GROUNDER_COLOR, play.p, "1", play.variety, play.fielder, field);
    Say(MSG_GROUNDER_COLOR, play.p, "2", play.variety, play.fielder, field);
    Say(MSG_GROUNDER_COLOR, play.p, "3", play.variety, play.fielder, field);
    if (play.throwDropped) {
      SayFirstBasemanError();
    } else {
      Say(MSG_GROUNDER_COLOR, play.p, "4", play.variety, play.fielder, field);
    }
  } else {
    PlayPlaySound(PlayThrowSound);
    Say(MSG_GROUNDER, play.p, "1", "00", play.fielder, field);
    Say(MSG_GROUNDER, play.p, "2", "00", play.fielder, field);
    if (play.throwDropped) {
      SayFirstBasemanError();
    } else {
      Say(MSG_GROUNDER, play.p, "3", "00", g.BattingSlot, g.TeamAtBat);
    }
  }
  // On a dropped throw FirstBaseCatch has already moved the runners, charged the error and
  // extended the notation, so nothing more may be booked.
  if (play.throwDropped) return;

  g.Outs += 1;
  // A runner on second takes third on a ball to the right side.
  if (play.position == 3 || play.position == 4) Advance(0, 1, 0);
  // Read by GroundEnding when nothing is narrated: a draw above 0.67, about one in three, makes it
  // a flip to the pitcher.
  play.flipThreshold = 0.67f;
  // A ball to the shortstop becomes "6-3". One to the first baseman becomes "3-3" for the moment,
  // which GroundEnding rewrites.
  AppendNotation("-3");
  CreditAssist(play.position);
  CreditPutout(3);
}

void OutAtFirstRunnerHeld(GroundPlay& play) {
  GameState& g = game;
  Trace("9");
  // With two outs the throw to first ends the half-inning, so there is no point in saying that he
  // holds.
  if (g.Outs < 2) Say(MSG_RUNNER_HOLDS, "0", "0", "03", g.RunnerOnThird, g.TeamAtBat);
  Say(MSG_GROUNDER, play.p, "2", "00", play.fielder, g.TeamInField);
  // The caller must have run FirstBaseCatch first, since this flag is its result.
  if (play.throwDropped) {
    SayFirstBasemanError();
    return;
  }
  Say(MSG_GROUNDER, play.p, "3", "00", g.BattingSlot, g.TeamAtBat);

  g.Outs += 1;
  // The man on first moves up only if second is empty. The one on third stays put.
  if (g.RunnerOnFirst != 0 && g.RunnerOnSecond == 0) Advance(1, 0, 0);
  play.flipThreshold = 0.85f;
  AppendNotation("-3");
  CreditAssist(play.position);
  CreditPutout(3);
}

void RunScoresOnOutAtFirst(GroundPlay& play) {
  GameState& g = game;
  Trace("3");
  Say(MSG_MISC, "0", "0", "06", 0, g.TeamInField);
  if (play.throwDropped) {
    SayFirstBasemanError();
    return;
  }
  Say(MSG_GROUNDER, play.p, "3", "00", g.BattingSlot, g.TeamAtBat);

  g.Outs += 1;
  // The caller sends only plays with fewer than two outs here, so the out at first leaves the
  // inning alive and the run comes in.
  Advance(1, 1, 1);
  play.flipThreshold = 0.75f;
  AppendNotation("-3");
  CreditAssist(play.position);
  CreditPutout(3);
}

// The runner on third is thrown out at the plate; the batter reaches on the
// fielder's choice.
void RunnerOutAtPlate(GroundPlay& play) {
  GameState& g = game;
  Trace("1");
  Say(MSG_MISC, "0", "0", "04", g.RunnerOnThird, g.TeamAtBat);
  Say(MSG_MISC, "0", "0", "05", 0, g.TeamInField);
  Say(MSG_RUNNER_OUT, "0", "0", "04", g.RunnerOnThird, g.TeamAtBat);
  // The runner has to go off the base before Advance, because the man on second moves to third.
  // The batter comes last, when first is free.
  g.RunnerOnThird = 0;
  g.Outs += 1;
  Advance(1, 1, 0);
  BatterToBase(1);
  AppendNotation("-2 FC");
  CreditAssist(play.position);
  CreditPutout(2);
}

void ForceAtPlate(GroundPlay& play) {
  GameState& g = game;
  Trace("0");
  Say(MSG_MISC, "0", "0", "01", 0, g.TeamInField);
  Say(MSG_MISC, "0", "0", "02", 0, g.TeamInField);
  Say(MSG_MISC, "0", "0", "03", g.BattingSlot, g.TeamAtBat);
  // Used with the bases loaded: the man from third is forced, the other two move up behind him and
  // the batter fills first.
  g.RunnerOnThird = 0;
  g.Outs += 1;
  Advance(1, 1, 0);
  BatterToBase(1);
  AppendNotation("-2 FO");
  CreditAssist(play.position);
  CreditPutout(2);
}

// The throw home is too late: everybody is safe and nobody is out.
void EverybodySafe(GroundPlay&) {
  GameState& g = game;
  Trace("2");
  Say(MSG_MISC, "0", "0", "04", g.RunnerOnThird, g.TeamAtBat);
  Say(MSG_MISC, "0", "0", "05", 0, g.TeamInField);
  Say(MSG_RUNNER_SAFE, "0", "0", "05", 0, g.TeamAtBat);
  Say(MSG_MISC, "0", "0", "03", g.BattingSlot, g.TeamAtBat);
  Advance(1, 1, 1);
  BatterToBase(1);
  // Nobody is out, so Outs stays as it is and the pitcher's booked out goes back. Nor is there a
  // putout or an assist, and the notation is replaced as a whole.
  TakeBackPitcherOut();
  g.PlayNotation = "Safe on FC";
}

// Chooses between the out at first and the play at the plate. The narrate flag is false when
// RunnerOnFirstPlays has already said the opening line.
void RunnerOnThirdDecision(GroundPlay& play, bool narrate) {
  GameState& g = game;
  Trace("3");
  if (narrate) {
    PlayPlaySound(PlayThrowSound);
    Say(MSG_GROUNDER, play.p, "1", "00", play.fielder, g.TeamInField);
  }
  // With speed 6 and one out, a ball to the second baseman scores 6 + 10 + 5 = 21 plus a draw, so
  // he goes. To the third baseman it is 11 plus at most 5, so he holds.
  if (g.Outs >= 2 || play.goScore < 18) {
    FirstBaseCatch(play);
    OutAtFirstRunnerHeld(play);
  } else if (g.InfieldTightOn) {
    RunnerOutAtPlate(play);
  } else if (play.plateMode) {
    // A ball to the pitcher, first or third baseman has a bonus of 0 and cannot pass 12, so the
    // runner is out. With a bonus of 10 a draw of 3 or more brings him in.
    if (RandomInt(5) + play.sideBonus > 12) {
      EverybodySafe(play);
    } else {
      RunnerOutAtPlate(play);
    }
  } else {
    // The catch at first is tried only on the branches where the throw really goes there.
    FirstBaseCatch(play);
    RunScoresOnOutAtFirst(play);
  }
}

// --- A runner on first: force plays and double plays -----------------------------------------

void ForcePlay(GroundPlay& play, bool atThird, bool failedDoublePlay) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  Trace("7");

  // 1. Does the fielder take the force himself?
  bool unassisted = atThird;
  if (!unassisted && play.position == 4) {
    // A narrated colour play must match its words, so only one variety allows the step on the bag.
    // Otherwise it is a flat 15 percent.
    unassisted = play.colour ? play.variety == "01" && platform::Uniform() < 0.25f
                             : platform::Uniform() < 0.15f;
  } else if (!unassisted && play.position == 6) {
    unassisted = play.colour ? play.variety == "02" && platform::Uniform() < 0.25f
                             : platform::Uniform() < 0.15f;
  }

  // 2. One line.
  if (failedDoublePlay) {
    if (atThird) {
      SayText(field, "He steps on third...");
    } else if (unassisted) {
      SayText(field, "He steps on 2nd for the force...");
    } else {
      Say(MSG_DOUBLE_PLAY, "0", "1", "00", 0, field);
    }
  } else if (play.colour) {
    SayText(field, atThird      ? "He races to 3rd - steps on the bag..."
                   : unassisted ? "He steps on 2nd for the force..."
                                : "He fires to second...");
  } else if (g.Outs == 2) {
    SayText(field, atThird      ? "He steps on third for the force..."
                   : unassisted ? "He steps on 2nd for the force..."
                                : "He flips to 2nd...");
  } else if (atThird) {
    SayText(field, "He steps on third for the force...");
  } else if (unassisted) {
    SayText(field, "He steps on 2nd for one...");
  } else {
    Say(MSG_DOUBLE_PLAY, "0", "1", "00", 0, field);
  }

  // 3. The man who takes the force.
  Trace("8");
  // The third baseman and the shortstop throw to the second baseman, all others to the shortstop.
  // A man who steps on the bag himself is his own cover.
  const long cover =
      unassisted ? play.position : (play.position == 5 || play.position == 6 ? 4 : 6);
  const long coverSlot = FielderSlot(cover);
  const float coverFp = FieldingPct(coverSlot);

  // 4. Dropped at the bag: everybody is safe.
  if (!unassisted && platform::Uniform() > coverFp + 0.8f * (1 - coverFp)) {
    ChargeError(cover);
    Say(MSG_FIELDING_ERROR, "0", "0", "05", coverSlot, field);
    SayText(bat, "Everybody's safe!");
    Say(MSG_FIELDING_ERROR, "0", "0", "09", coverSlot, field);
    // The flag is up only while the runners move, so that their advance is treated as coming from
    // the error.
    g.ErrorOnPlay = true;
    Advance(1, 1, 1);
    g.ErrorOnPlay = false;
    BatterToBase(1);
    // The runner who should have been out at second scores unearned.
    if (g.RunnerOnSecond != 0 && g.ResponsiblePitcher[g.RunnerOnSecond] > 0) {
      g.ResponsiblePitcher[g.RunnerOnSecond] = -g.ResponsiblePitcher[g.RunnerOnSecond];
    }
    AppendNotation("/E-");
    AppendNotation(PositionDigit(cover));
    TakeBackPitcherOut();
    return;
  }

  // 5. The lead runner is out; then the relay to first, if any.
  const long runnersBefore = RunnersOnBase();
  g.Outs += 1;
  bool wildThrow = false;
  if (failedDoublePlay) {
    Say(MSG_DOUBLE_PLAY, "0", "2", "00", 0, field);
    SayText(bat, "SAFE!! He beat it!");
  } else if (play.colour) {
    SayText(field, "OUT on a close play!");
  } else if (g.Outs >= 3) {
    SayText(bat, "Side out!");
  } else if (platform::Uniform() < 0.5f) {
    SayText(bat, "Force out there -- no play at 1st.");
  } else {
    Say(MSG_DOUBLE_PLAY, "0", "2", "00", 0, field);
    // The relay is riskier than the force: with 0.95 the limit is 0.98, so two in a hundred go
    // wild. Only the flag is set here, as the runners still have to make their normal move.
    wildThrow = platform::Uniform() > coverFp + 0.6f * (1 - coverFp);
    if (wildThrow) {
      SayText(field, "Wild throw! Into the dugout!");
      if (runnersBefore >= 2) SayText(bat, "Everybody gets an extra base!");
    } else {
      SayText(bat, "Not in time! He beat it.");
    }
  }

  // 6. The runners; the batter takes first.
  if (atThird) {
    Advance(1, 0, 1);
  } else {
    Advance(0, 1, 1);
  }
  BatterToBase(1);

  // 7. Notation and credits.
  if (unassisted) {
    // The fielder's digit is already there, so this reads "6UN F", while a throw reads "6-4 F" and
    // earns the assist.
    AppendNotation("UN F");
  } else {
    AppendNotation("-");
    AppendNotation(PositionDigit(cover));
    AppendNotation(" F");
    CreditAssist(play.position);
  }
  CreditPutout(cover);

  // 8. The relay into the dugout: everybody, the batter too, one base more.
  if (wildThrow) {
    // This comes after the batter has reached first, so that he gets the extra base too. The force
    // out stands, and the notation becomes for example "6-4 F/E-4".
    ChargeError(cover, true);
    g.ErrorOnPlay = true;
    Advance(1, 1, 1);
    g.ErrorOnPlay = false;
    AppendNotation("/E-");
    AppendNotation(PositionDigit(cover));
  }
}

// The batter is out at first and the runners move up. The hit-and-run and the drawn-in infield
// lead here when the play does not go to the plate.
void OutAtFirstRunnersMove(GroundPlay& play) {
  GameState& g = game;
  g.Outs += 1;
  if (g.Outs < 3) SayText(g.TeamInField, "No play at second...");
  if (play.colour) {
    Say(MSG_GROUNDER_COLOR, play.p, "3", play.variety, play.fielder, g.TeamInField);
    Say(MSG_GROUNDER_COLOR, play.p, "4", play.variety, g.BattingSlot, g.TeamAtBat);
  } else {
    Say(MSG_GROUNDER, play.p, "2", "00", play.fielder, g.TeamInField);
    Say(MSG_GROUNDER, play.p, "3", "00", g.BattingSlot, g.TeamAtBat);
  }
  Advance(1, 1, 1);
  // The batter did not reach, so nobody is left on first once the runner there has moved.
  g.RunnerOnFirst = 0;
  play.flipThreshold = 0.67f;
  AppendNotation("-3");
  CreditAssist(play.position);
  CreditPutout(3);
}

void DoublePlay(GroundPlay& play) {
  GameState& g = game;
  const long field = g.TeamInField;
  Trace("4");
  // Kept because Outs goes up by two at once, while the choice of home to first below depends on
  // the count before the play.
  const long outsBefore = g.Outs;
  // Holds for each Advance made by the branches below and is cleared at the end, so a run on a
  // double play brings no run batted in.
  g.NoRbiOnPlay = true;
  g.Outs += 2;
  AddPitcherOut();
  g.TeamDoublePlays[field] += 1;
  g.BatterId = Player(g.BattingSlot, g.TeamAtBat).PlayerStatId;
  g.GameGidp(g.BatterId, g.TeamAtBat) += 1;

  const bool unassisted =
      (play.position == 4 && play.variety == "01" && platform::Uniform() < 0.15f) ||
      (play.position == 6 && play.variety != "01" && platform::Uniform() < 0.2f);
  // The third baseman can start it at his own bag only if a man on second is forced to come there.
  const bool stepOnThird = g.RunnerOnSecond != 0 && play.position == 5 && play.variety == "01" &&
                           platform::Uniform() < 0.3f;

  if (!play.loaded) {
    if (stepOnThird) {
      StepOnBagDoublePlay(play);
    } else {
      TurnDoublePlay(play, unassisted);
    }
  } else if (play.position == 1 || (play.plateMode && outsBefore == 0)) {
    // Home to first: the force at the plate and the relay.
    SayText(field, "They throw to the plate for one...");
    Say(MSG_DOUBLE_PLAY, "0", "2", "00", 0, field);
    SayText(field, "OUT! Double Play!");
    // The man from third is out at the plate and gets 0 bases; the others move up. First is then
    // emptied because the batter is out as well.
    Advance(1, 1, 0);
    g.RunnerOnFirst = 0;
    AppendNotation("-2-3 DP!");
    CreditAssist(play.position);
    CreditPutout(2);
    // The catcher takes the force and makes the relay, so he gets a putout and an assist on "1-2-3
    // DP!".
    CreditAssist(2);
    CreditPutout(3);
  } else {
    TurnDoublePlay(play, unassisted);
  }
  g.NoRbiOnPlay = false;
}

void RunnerOnFirstPlays(GroundPlay& play) {
  GameState& g = game;
  const long field = g.TeamInField;
  Trace("4");

  // 1. First and third, nobody out, the infield in or a play at the plate:
  // the runner on third decides the play.
  if (g.RunnerOnThird != 0 && g.RunnerOnSecond == 0 && g.Outs == 0 &&
      (g.InfieldTightOn || play.plateMode)) {
    RunnerOnThirdDecision(play, true);
    return;
  }

  // 2. The batter's chance to beat the double play.
  float x = std::max((5.0f + static_cast<float>(Player(g.BattingSlot, g.TeamAtBat).Speed)) / 17.0f,
                     0.375f);
  // Here x is the chance that there is no double play. Speed 5 gives 10 / 17 = 0.59, and the floor
  // of 0.375 helps the slowest. The lines that follow override it in order, so the drawn-in
  // infield wins over the hit-and-run.
  if (g.HitAndRunOn) x = 1;
  if (g.InfieldTightOn) x = 0.96f;
  // A ball to the first baseman halves the chance of a double play: 0.59 becomes about 0.79.
  if (play.position == 3) x = x + (1 - x) / 2;
  if (play.position == 2) x = 0.99f;
  const bool doublePlay = platform::Uniform() > x && g.Outs < 2;

  if (doublePlay) {
    // 3. The double play is on.
    play.variety = Variety(RandomInt(3));
    if (play.colour) {
      if ((play.position == 4 && play.variety == "02") ||
          (play.position == 6 && play.variety == "01")) {
        // These two varieties are kept only one time in ten. Otherwise one of the other two is
        // drawn, and DoublePlay reads the result when it decides on an unassisted force.
        if (platform::Uniform() < 0.9f) {
          const bool lower = platform::Uniform() < 0.5f;
          play.variety = play.position == 4 ? (lower ? "01" : "03") : (lower ? "02" : "03");
        }
      }
      PlayPlaySound(PlayThrowSound);
      Say(MSG_GROUNDER_COLOR, play.p, "1", play.variety, play.fielder, field);
      Say(MSG_GROUNDER_COLOR, play.p, "2", play.variety, play.fielder, field);
    } else {
      PlayPlaySound(PlayThrowSound);
      Say(MSG_GROUNDER, play.p, "1", "00", play.fielder, field);
    }
    Trace("5");
    DoublePlay(play);
    return;
  }

  // 4. No double play.
  if (play.colour) {
    const float r = platform::Uniform();
    // Variety "03" is left to the double play: one quarter each for "01" and "02", and half for
    // "04".
    play.variety = r < 0.25f ? "01" : r < 0.5f ? "02" : "04";
    PlayPlaySound(play.variety == "04" ? PlayFieldingSound : PlayThrowSound);
    Say(MSG_GROUNDER_COLOR, play.p, "1", play.variety, play.fielder, field);
    Say(MSG_GROUNDER_COLOR, play.p, "2", play.variety, play.fielder, field);
  } else {
    PlayPlaySound(PlayThrowSound);
    Say(MSG_GROUNDER, play.p, "1", "00", play.fielder, field);
  }
  Trace("5");

  // 5. The infield in, or a play at the plate.
  bool failedDoublePlay = false;
  if (g.Outs < 2 && (g.InfieldTightOn || play.plateMode)) {
    if (play.loaded && g.Outs == 0) {
      // Bases loaded and nobody out: the force at home is certain with the infield in or with a
      // bonus of 0. Otherwise a high draw lets everybody reach.
      if (g.InfieldTightOn || RandomInt(5) + play.sideBonus <= 12) {
        ForceAtPlate(play);
      } else {
        EverybodySafe(play);
      }
      return;
    }
    if (play.loaded) {
      if (g.InfieldTightOn) {
        ForceAtPlate(play);
        return;
      }
      const float r = platform::Uniform();
      // Loaded with one out. Without the side bonus the force at home comes in 95 of 100 cases.
      // With it there are 78 forces and 4 late throws, and the remaining 18 go on as a double play
      // that fails at first.
      if (play.sideBonus == 0) {
        if (r < 0.95f) {
          ForceAtPlate(play);
          return;
        }
      } else if (r < 0.78f) {
        ForceAtPlate(play);
        return;
      } else if (r < 0.82f) {
        EverybodySafe(play);
        return;
      }
      failedDoublePlay = true;
    } else if (g.RunnerOnThird != 0) {
      // The opening line has been said above, so the decision must not say it again.
      RunnerOnThirdDecision(play, false);
      return;
    }
  }

  // 6. The force decision.
  Trace("6");
  bool force = false;
  bool atThird = false;
  const float r = platform::Uniform();
  // On the hit-and-run or with the infield in there is no force to choose, and the play falls
  // through to the out at first unless the double play has failed.
  if (!g.HitAndRunOn && !g.InfieldTightOn) {
    if (play.position <= 3) {
      if (g.Outs < 2 && (r < 0.4f || play.loaded)) {
        SlowRollerComment(play);
        // The catcher passes through for the comment alone; he never takes the force.
        force = play.position != 2;
      }
    } else if (g.Outs < 2) {
      if (r < 0.7f || play.loaded) {
        SlowRollerComment(play);
        force = true;
        // Only the third baseman can step on third, and only with a man on second who is forced.
        // With two outs he does so more often.
        if (play.position == 5 && g.RunnerOnSecond != 0) atThird = platform::Uniform() < 0.2f;
      }
    } else if (r < 0.3f) {
      SlowRollerComment(play);
      force = true;
      if (play.position == 5 && g.RunnerOnSecond != 0) atThird = platform::Uniform() < 0.5f;
    }
  }

  if (force || atThird || failedDoublePlay) {
    ForcePlay(play, atThird, failedDoublePlay);
  } else {
    OutAtFirstRunnersMove(play);
  }
}

// The ending every play passes: a "3-3" is the first baseman's own out,
// unassisted, or flipped to the pitcher covering.
void GroundEnding(GroundPlay& play) {
  GameState& g = game;
  Trace("*999*");
  // Only a ball fielded by the first baseman with "-3" appended gives this text. Everything else
  // keeps its notation.
  if (g.PlayNotation != "3-3") return;
  bool flipped = false;
  if (Narrating()) {
    // Lines 2 to 4 of the ball's own narration, and only lines of this pitch.
    for (long n = plays.FirstBallLine + 1; n <= plays.FirstBallLine + 3 && !flipped; ++n) {
      // The score card has to agree with what was told, so the narration decides whether he
      // flipped the ball.
      flipped = ContainsUpper(QueuedLine(n), "HE FLIPS");
    }
  } else {
    flipped = platform::Uniform() > play.flipThreshold;
  }
  if (flipped) {
    g.PlayNotation = "3-1";
    // The first baseman had been given both the assist and the putout. On a flip he keeps the
    // assist and the pitcher takes the putout; unassisted he keeps the putout and loses the
    // assist.
    TakeBackPutout(3);
    CreditPutout(1);
  } else {
    g.PlayNotation = "3UN";
    TakeBackAssist(3);
  }
}

// Fills in the play, picks the branch by the occupied bases and ends in GroundEnding. A man on
// first is tested before one on third, because he makes the force possible.
void PlayGround(GroundPlay& play) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  // Starts the trail anew, so a printed trace belongs to this ball alone.
  plays.GroundTrace = "1";

  play.position = g.BallLocation;
  play.fielder = FielderSlot(play.position);
  play.p = PositionDigit(play.position);
  play.colour = platform::Uniform() < 0.11f;
  play.loaded = g.RunnerOnFirst != 0 && g.RunnerOnSecond != 0 && g.RunnerOnThird != 0;
  play.sideBonus = (play.position == 1 || play.position == 3 || play.position == 5) ? 0 : 10;
  const long lead = g.TeamRuns[field] - g.TeamRuns[bat];
  // The defence goes for the plate in a close game, and the earlier the further it is behind. With
  // nine regulation innings that is from the eighth on when one run ahead, from the seventh when
  // tied and from the fifth when two behind.
  play.plateMode = lead >= -3 && lead <= 1 && g.Inning > settings.RegulationInnings + lead - 3 &&
                   g.RunnerOnThird != 0;
  if (g.RunnerOnThird != 0) {
    play.goScore = Player(g.RunnerOnThird, bat).Speed + play.sideBonus + 5 * g.Outs + RandomInt(5);
    // The drawn-in infield makes the runner on third less willing to go.
    if (g.InfieldTightOn) play.goScore -= 10;
  }
  play.variety = Variety(RandomInt(4));

  if (g.RunnerOnFirst != 0) {
    RunnerOnFirstPlays(play);
  } else if (g.RunnerOnThird != 0) {
    RunnerOnThirdDecision(play, true);
  } else {
    Trace("2");
    RoutinePlayAtFirst(play);
  }
  GroundEnding(play);
}

}  // namespace

void FirstBaseCatch(GroundPlay& play) {
  GameState& g = game;
  Trace("DFB");
  play.throwDropped = false;
  // The first baseman fielded the ball himself, so there is no throw that he could drop.
  if (!g.PlayNotation.empty() && g.PlayNotation[0] == '3') return;
  const float fp = FieldingPct(FielderSlot(3));
  // Only a tenth of his error rate applies: with 0.95 the limit is 0.995, or one drop in two
  // hundred.
  if (!(platform::Uniform() > fp + 0.9f * (1 - fp))) return;

  play.throwDropped = true;
  ChargeError(3);
  g.ErrorOnPlay = true;
  // The runners move before the batter takes first, and the error flag covers just this step.
  Advance(1, 1, 1);
  g.ErrorOnPlay = false;
  BatterToBase(1, true);
  AppendNotation("/E-3");
  // The batter reached, so the out booked for the pitcher is taken back.
  TakeBackPitcherOut();
}

void StepOnBagDoublePlay(GroundPlay&) {
  const long field = game.TeamInField;
  Trace("5");
  SayText(field, "He steps on the bag for one...");
  Say(MSG_DOUBLE_PLAY, "0", "2", "00", 0, field);
  Say(MSG_DOUBLE_PLAY, "0", "3", "00", 0, field);
  // The man from second is out at third and gets 0 bases, the one from first moves up behind him
  // and the batter is out at first, which leaves first empty.
  Advance(1, 0, 1);
  AppendNotation("UN-3 DP");
  // The third baseman makes the first out himself and starts the second, hence a putout and an
  // assist for him and a putout at first.
  CreditPutout(5);
  CreditAssist(5);
  CreditPutout(3);
}

void TurnDoublePlay(GroundPlay& play, bool unassisted) {
  GameState& g = game;
  const long field = g.TeamInField;
  Trace("6");
  Say(MSG_DOUBLE_PLAY, "0", unassisted ? "4" : "1", "00", 0, field);
  Say(MSG_DOUBLE_PLAY, "0", "2", "00", 0, field);
  Say(MSG_DOUBLE_PLAY, "0", "3", "00", 0, field);
  Advance(0, 1, 1);
  // The man from first is out at second and the batter at first, so the base is emptied by hand.
  g.RunnerOnFirst = 0;

  // Only the shortstop and the second baseman take the force at second
  // themselves.
  const bool alone = unassisted && (play.position == 4 || play.position == 6);
  long cover = 6;
  // The second baseman covers for the third baseman and the shortstop. For all others the
  // shortstop does, which gives "5-4-3 DP" but "3-6-3 DP".
  if (play.position == 5 || (play.position == 6 && !alone)) cover = 4;
  if (alone) cover = play.position;
  if (alone) {
    AppendNotation("UN-3 DP");
  } else {
    AppendNotation(cover == 4 ? "-4-3 DP" : "-6-3 DP");
    CreditAssist(play.position);
  }
  // The man at second gets the putout for the force and the assist for the relay, also when he
  // fielded the ball himself.
  CreditPutout(cover);
  CreditAssist(cover);
  CreditPutout(3);
}

void SlowRollerComment(GroundPlay& play) {
  GameState& g = game;
  Trace("ChA");
  // Only a narrated colour play has lines to replace.
  if (!play.colour || !Narrating()) return;
  const std::string_view line = QueuedLine(plays.FirstBallLine);
  static constexpr std::string_view kWords[] = {"SLOW", "CHOP", "DRIBBLE", "SQUIB", "KNUB", "TAP"};
  const bool slow = std::any_of(std::begin(kWords), std::end(kWords),
                                [&](std::string_view w) { return ContainsUpper(line, w); });
  if (!slow) return;
  g.PendingPlayByPlay = std::max<long>(g.PendingPlayByPlay - 2, 0);
  // The new variety also reaches ForcePlay, which reads it to decide on an unassisted force.
  play.variety = platform::Uniform() < 0.5f ? "01" : "02";
  Say(MSG_GROUNDER_COLOR, play.p, "1", play.variety, play.fielder, g.TeamInField);
  Say(MSG_GROUNDER_COLOR, play.p, "2", play.variety, play.fielder, g.TeamInField);
}

void Ground() {
  // Declared outside the try block so that the handler can still read the fielder's slot.
  GroundPlay play;
  try {
    PlayGround(play);
  } catch (const std::exception& e) {
    PrintAt(10, 10, PlayErrorText("ERROR: Ground ", e), colors.TextColor);
    std::string line = "wag:";
    line += StrText(play.fielder);
    line += " WhoAPos:";
    line += StrText(game.BallLocation);
    PrintAt(11, 10, line, colors.TextColor);
    PrintAt(12, 10, plays.GroundTrace, colors.TextColor);
    WaitForKey();
  }
}
