// Fly balls and line drives that were caught: the line-drive double play,
// the catch, and the runners' tag-ups from third and from second.
#include <algorithm>
#include <string>

#include "game/game_state.h"
#include "platform/random.h"
#include "plays/outs_errors.h"
#include "plays/plays.h"
#include "plays/runners.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

namespace {

// The first line of the ball's own narration (empty when none was queued on
// this pitch: a line of an earlier pitch is never read).
std::string_view FirstBallLine() {
  const long n = plays.FirstBallLine;
  // The queue is counted from 1, and the index must lie within both the lines queued so far and
  // the size of the array.
  if (n < 1 || n > game.PendingPlayByPlay || n > PlayByPlayQueueSize) return {};
  return game.PlayByPlayQueue[n];
}

bool Contains(std::string_view line, std::string_view word) {
  return line.find(word) != std::string_view::npos;
}

bool ContainsAny(std::string_view line, std::initializer_list<std::string_view> words) {
  // The search is case-sensitive, which is why some callers pass a word without its first letter.
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return Contains(line, w); });
}

std::string Percent(float pct) {
  // Capped at 99.9 so that the value fits the two digits before the point in the format.
  return FormatReal(std::min(pct, 99.9f), "##.#");
}

// What PlayFly works out once about the catch and hands to the tag-up and double-play helpers.
struct FlyPlay {
  // The scoring position that caught the ball: below 7 is the infield, 7 to 9 the outfield.
  long position = 0;
  long fielder = 0;
  // The digit of that position, with which the notation of a runner's out begins.
  std::string_view p;
};

void ScoreOnFly(const FlyPlay& fly) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  Say(MSG_TAG_UP, "0", "0", "03", g.RunnerOnThird, bat);
  Say(MSG_TAG_UP, "0", "0", "04", g.RunnerOnThird, bat);
  // The two lines above have already told of the run, so the flag is set before Advance brings it
  // in.
  g.RunAnnounced = true;
  // A ball to center or right field lets the man on second move up in four cases out of ten. From
  // left field he stays.
  if (g.RunnerOnSecond != 0 && (fly.position == 8 || fly.position == 9) &&
      platform::Uniform() < 0.4f) {
    SayText(bat, "Runner on 2nd also advances...");
    Advance(0, 1, 1);
  } else {
    Advance(0, 0, 1);
  }
  // A sacrifice fly is no at-bat.
  g.GameSacFlies(g.BatterId, bat) += 1;
  // The at-bat comes off the total and off the split by the pitcher's hand as well, so that the
  // two keep adding up.
  g.GameAtBats(g.BatterId, bat) -= 1;
  if (PitcherThrowsLeft()) {
    g.GameAtBatsVsLeft(g.BatterId, bat) -= 1;
  } else {
    g.GameAtBatsVsRight(g.BatterId, bat) -= 1;
  }
  g.PlayNotation += " SACF";
}

void OutAtPlateOnFly(const FlyPlay& fly) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  Say(MSG_TAG_UP, "0", "0", "03", g.RunnerOnThird, bat);
  // The id is taken while third base still holds the runner; further down the base is emptied.
  g.RunnerOutId = Player(g.RunnerOnThird, bat).PlayerStatId;
  // A throw from center field reads "8-2 DP". It is kept apart from the batter's own notation.
  g.RunnerOutNotation = fly.p;
  g.RunnerOutNotation += "-2 DP";
  g.RunnerOutBase = 4;
  CreditAssist(fly.position);
  CreditPutout(2);
  Say(MSG_RUNNER_OUT, "0", "0", "04", g.RunnerOnThird, bat);
  g.RunnerOnThird = 0;
  // PlayFly has already counted the catch, so this is the second out of the play.
  g.Outs += 1;
  g.GameOutsPitched(g.CurrentPitcher, g.TeamInField) += 1;
  g.TeamDoublePlays[g.TeamInField] += 1;
  // On the throw home the runners on first and second move up.
  Advance(1, 1, 0);
}

// A line drive at an infielder doubles a runner off his base. FALSE when
// nobody can be doubled off: the play is a plain catch.
bool LineDriveDoublePlay(const FlyPlay& fly) {
  GameState& g = game;
  // Drawn before the cases are known, so each call uses up one number whether or not it matters.
  const float u = platform::Uniform();
  long runner = 0;
  long cover = 0;
  if (fly.position == 3 || fly.position == 4) {
    // The man on second is doubled off first. The cover comes from the other side of the bag: the
    // shortstop for balls to the right side, the second baseman for balls to the left.
    if (g.RunnerOnSecond != 0) {
      runner = g.RunnerOnSecond;
      cover = 6;
      g.RunnerOnSecond = 0;
    } else if (g.RunnerOnFirst != 0) {
      runner = g.RunnerOnFirst;
      cover = 3;
      g.RunnerOnFirst = 0;
    }
  } else if (fly.position == 5 || fly.position == 6) {
    if (g.RunnerOnSecond != 0) {
      runner = g.RunnerOnSecond;
      cover = 4;
      g.RunnerOnSecond = 0;
    } else if (g.RunnerOnFirst != 0 && (u < 0.5f || g.HitAndRunOn)) {
      runner = g.RunnerOnFirst;
      cover = 3;
      g.RunnerOnFirst = 0;
    }
  }
  // Nothing has been changed yet in this case, so PlayFly can go on to the plain catch. Balls to
  // the pitcher, the catcher or an outfielder end here too.
  if (runner == 0) return false;

  Say(MSG_MISC, "0", "0", "07", runner, g.TeamAtBat);
  Say(MSG_BIG_PLAY, "0", "0", "00", runner, g.TeamAtBat);
  // Two outs at once; the caller makes sure that there were fewer than two before.
  g.Outs += 2;
  g.GameOutsPitched(g.CurrentPitcher, g.TeamInField) += 1;
  g.TeamDoublePlays[g.TeamInField] += 1;
  if (fly.position == 3 && cover == 3) {
    g.PlayNotation += "UN DP!";
  } else {
    g.PlayNotation += "-";
    g.PlayNotation += PositionDigit(cover);
    g.PlayNotation += " DP!";
  }
  CreditAssist(fly.position);
  CreditPutout(cover);
  return true;
}

void TagUpFromThird(const FlyPlay& fly, bool deep) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long runner = g.RunnerOnThird;

  // Caught in the infield: he holds.
  if (fly.position < 7) {
    Say(MSG_RUNNER_HOLDS, "0", "0", "03", runner, bat);
    return;
  }

  // How deep: the narration's words, or the draw that stands in for them.
  bool shallow = false;
  if (Narrating()) {
    const std::string_view line = FirstBallLine();
    // The first letter is left out so that "Deep" and "deep" both match. Such a ball scores the
    // runner with no question and no throw.
    if (ContainsAny(line, {"eep", "ong"})) {
      ScoreOnFly(fly);
      return;
    }
    // With narration on, the text decides the depth and the deep argument is not consulted. With
    // it off, a ball that is not deep counts as medium, never as shallow.
    shallow = ContainsAny(line, {"loop", "litt", "dump", "slap", "shallow", "shot", "short"});
  } else if (deep) {
    ScoreOnFly(fly);
    return;
  }

  const long base = shallow ? 60 : 18;
  const long k = shallow ? 3 : 2;
  const long s = Player(runner, bat).Speed;
  // The chance of an out is base - k * s percent. With speed 5 a shallow ball gives 60 - 15 = 45
  // and any other 18 - 10 = 8. The result is drawn before the decision but shown only if he goes.
  const bool throwBeatsHim = platform::Uniform() < static_cast<float>(base - k * s) / 100.0f;

  bool goes = false;
  if (BattingSideAsks()) {
    std::string question = " Tag-up at 3rd? [y/N]  (";
    // The complement of the chance above, so the question for the shallow example shows 55
    // percent.
    question += Percent(static_cast<float>(100 - base + k * s));
    question += "%)";
    goes = AskPlayQuestion(question, 25, 1200, false);
  } else {
    // The outs already include the catch. With one out and speed 5 a draw of 2 or more sends him.
    goes = RandomInt(10) + g.Outs + s >= 8;
  }

  if (!goes) {
    Say(MSG_RUNNER_HOLDS, "0", "0", "03", runner, bat);
  } else if (throwBeatsHim) {
    OutAtPlateOnFly(fly);
  } else {
    ScoreOnFly(fly);
  }
}

void TagUpFromSecond(const FlyPlay& fly, bool deep) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long runner = g.RunnerOnSecond;

  // Depth 1 is a deep ball and 2 any other. Without narration only a deep ball gives the runner a
  // try at all.
  long depth = 2;
  if (Narrating()) {
    depth = ContainsAny(FirstBallLine(), {"deep", "long"}) ? 1 : 2;
  } else if (deep) {
    depth = 1;
  } else {
    return;
  }

  const long s = Player(runner, bat).Speed;
  // Speed 5 is thrown out with 0.2 + 0.15 - 0.1 = 0.25 on an ordinary ball and 0.15 on a deep one,
  // so the question shows 75 or 85 percent.
  const float t = 0.1f * static_cast<float>(depth) + 0.15f - static_cast<float>(s - 1) / 40.0f;
  const bool throwBeatsHim = platform::Uniform() < t;

  bool goes = false;
  if (BattingSideAsks()) {
    std::string question = " Tag-up at 2nd? [y/N]  (";
    question += Percent(100.0f * (1 - t));
    question += "%)";
    goes = AskPlayQuestion(question, 25, 1200, false);
  } else {
    // The computer never risks the third out at third base.
    goes = RandomInt(10) + s >= 10 && g.Outs != 2;
  }
  if (!goes) return;

  Say(MSG_TAG_UP, "0", "0", "02", runner, bat);
  if (throwBeatsHim) {
    Say(MSG_RUNNER_OUT, "0", "0", "03", runner, bat);
    CreditAssist(fly.position);
    CreditPutout(5);
    g.RunnerOutId = Player(runner, bat).PlayerStatId;
    g.RunnerOutNotation = fly.p;
    g.RunnerOutNotation += "-5 DP";
    g.RunnerOutBase = 3;
    Say(MSG_MISC, "0", "0", "14", fly.fielder, g.TeamInField);
    g.RunnerOnSecond = 0;
    g.Outs += 1;
    g.GameOutsPitched(g.CurrentPitcher, g.TeamInField) += 1;
    g.TeamDoublePlays[g.TeamInField] += 1;
  } else {
    SayText(bat, "He's in there safely...");
    Advance(0, 1, 0);
  }
}

// The double play off the bag is tried first, since it replaces the catch entirely. The tag-ups
// come after the catch has been counted.
void PlayFly(bool doubleOff, bool lineDrive, bool deep, std::string_view detail) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  FlyPlay fly;
  fly.position = g.BallLocation;
  fly.fielder = FielderSlot(fly.position);
  fly.p = PositionDigit(fly.position);

  if (doubleOff && g.Outs < 2 && LineDriveDoublePlay(fly)) return;

  // The catch.
  if (fly.position < 7) lineDrive = false;
  if (lineDrive) {
    Say(MSG_LINE_DRIVE, "0", "4", detail, fly.fielder, g.TeamInField);
    Say(MSG_LINE_DRIVE, "0", "5", detail, fly.fielder, g.TeamInField);
  } else {
    Say(MSG_FLY_BALL, "0", "3", "00", fly.fielder, g.TeamInField);
  }
  g.Outs += 1;
  // After the third out nobody can tag up.
  if (g.Outs >= 3) return;

  // A man on third takes precedence. The one on second gets his own try only with third empty, no
  // hit-and-run, and a ball to center or right field.
  if (g.RunnerOnThird != 0) {
    TagUpFromThird(fly, deep);
  } else if (g.RunnerOnSecond != 0 && !g.HitAndRunOn) {
    if (fly.position == 8 || fly.position == 9) TagUpFromSecond(fly, deep);
  } else {
    // The runner going on the hit-and-run (the one on second, else the one
    // on first) hurries back; with nobody on, nobody is named.
    const long runner = g.HitAndRunOn && g.RunnerOnSecond != 0 ? g.RunnerOnSecond : g.RunnerOnFirst;
    if (runner != 0) Say(MSG_BASERUNNING, "0", "0", "08", runner, bat);
  }
}

}  // namespace

void FLY(bool doubleOff, bool lineDrive, bool deep, std::string_view detail) {
  try {
    // An exception is reported on the screen and goes no further; whatever the play had already
    // changed stays changed.
    PlayFly(doubleOff, lineDrive, deep, detail);
  } catch (const std::exception& e) {
    ReportPlayError("FLY_Error", e, 10, 30);
  }
}
