// Ground balls: the play of a ball an infielder (or the pitcher or catcher)
// has fielded cleanly, with first base open and with a runner on first (the
// force plays and double plays). `Ground` (plays.h) runs the whole play; the
// play variables and the sub-steps are here for the plays that share them.
//
// The ball-in-play procedure credits the pitcher with one out after
// `Ground` returns: a play that makes no out takes it back, a play that
// makes two adds the second.
#pragma once

#include <string_view>

// The values one ground ball is played with, set when the ball is fielded.
struct GroundPlay {
  long position = 0;                // BallLocation: the fielder's position 1-6
  long fielder = 0;                 // his roster slot
  std::string_view p;               // his position digit
  bool colour = false;              // told with the colour texts
  bool loaded = false;              // runners on first, second and third
  long sideBonus = 0;               // 0 at positions 1, 3, 5; 10 at 2, 4, 6
  bool plateMode = false;           // a close late game with a runner on third: play at the plate
  long goScore = 0;                 // the runner on third's urge to go home
  std::string_view variety = "01";  // detail of the colour texts, "01".."04"
  bool throwDropped = false;        // the first baseman dropped the throw
  float flipThreshold = 0.67f;      // "3-3" becomes "3-1" above it at delay 0
};

// The first baseman takes the throw; he may drop it (every runner moves up,
// the batter reaches, unearned). Not rolled when he fielded the ball himself.
void FirstBaseCatch(GroundPlay& play);
// The third baseman steps on third and throws to first.
void StepOnBagDoublePlay(GroundPlay& play);
// The force at second and the relay to first; `unassisted`: the fielder
// takes the force at the bag himself.
void TurnDoublePlay(GroundPlay& play, bool unassisted);
// With colour narration, a first line that tells a slow roller gets its last
// two lines replaced by the slow-roller texts.
void SlowRollerComment(GroundPlay& play);
