// The plate-appearance outcome model: the chance of each outcome (walk, hit
// batsman, single, double, triple, home run) from the batter's and the
// pitcher's lines against the league's rates, by the odds-ratio rule, with
// the game's adjustments; one draw against the cumulative thresholds picks
// the outcome. The threshold arithmetic is pure so that tests can pin it.
//
// All arithmetic is single precision, every "/" a real division.
#pragma once

#include <array>
#include <string>

// Rates in the order walk, single, double, triple, home run.
enum RateIndex { kWalk = 0, kSingle, kDouble, kTriple, kHomeRun, kRateCount };
using RateSet = std::array<float, kRateCount>;

// The odds-ratio rule: for a pitcher's rate p, a batter's rate b and the
// league's rate L, x = p b / L and the chance is x / (x + (1-p)(1-b)/(1-L)).
// Never a not-a-number: p and b are taken within 0..1, a league rate outside
// (0, 1) is replaced by `fallbackLeague`, and 0/0 (one side certain of the
// opposite) gives 0.
float OddsRatio(float p, float b, float L, float fallbackLeague);

// What the thresholds are made of.
struct ThresholdInputs {
  RateSet batter{};              // the batter's rates per plate appearance
  RateSet pitcher{};             // the pitcher's rates
  RateSet league{};              // the league's rates (fielding team's league)
  std::array<float, 4> share{};  // the single, double, triple and home-run shares of the hits
  float hitMultiplier = 1;       // m after its clamp to 0..2
  float hbp = 0;                 // hit-by-pitch chance
  bool pitchAround = false;
  bool afterHomeRun = false;
};

// The cumulative thresholds of one plate appearance: a draw u above
// `homeRun` is no hit; above `triple` a home run; above `dbl` a triple;
// above `single` a double; above `hbp` a single; above `walk` a hit
// batsman; else a walk (a draw equal to a threshold takes the outcome below).
struct Thresholds {
  float walk = 0, hbp = 0, single = 0, dbl = 0, triple = 0, homeRun = 0;
  float hitMultiplier = 1;    // m after the pitch-around and after-home-run changes
  bool walkAdjusted = false;  // pitch-around or after a home run
};

Thresholds ComputeThresholds(const ThresholdInputs& in);

// The inputs of the current plate appearance (batter BattingSlot of the team
// at bat against CurrentPitcher): the hit multiplier with its adjustments
// (platoon, park, home field, infield in, fatigue, rest, performance
// focusing with its one draw, clamp), the ten rates with the league level and
// the cross-era normalisation, the hit-by-pitch chance, the league's rates
// and shares, pitching around and the after-home-run mark. Adds to the
// matchup counters of the steps it passes.
ThresholdInputs OutcomeInputs();

// The league rate of a team's league with the built-in value standing in for
// one outside (0, 1) (a league line that was never loaded or is unusable).
float LeagueRate(RateIndex which, long team);
// The built-in league rate.
float DefaultLeagueRate(RateIndex which);

// The hit-by-pitch factor of a grade letter: A 5, B 4, C 3, D 2, E 1, F 1/2,
// G 1/3, H 1/4, I and later 1/5; below "A" (blank, digit, empty) 1.
float HitByPitchGradeFactor(const std::string& grade);

// The score-card log's last entry is a home run: the plate appearance follows
// a home run. Also right when the log is full and later entries were
// dropped (the game state keeps the last entry's home-run mark).
bool FollowsHomeRun();
