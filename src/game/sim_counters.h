// The simulation counters of a run (the "/DEBUG" counters): how often the
// steal, matchup, walk, bunt and manager rules fired, fielding chances and
// errors by position, the starting pitchers' removals by reason and a few
// game-end sums. They count whether or not "/DEBUG" was given; only the
// counters screen at the end of a run depends on it.
//
// State lives in `simCounters` (one instance). ClearDebugCounters zeroes all
// but WildPitchCount, PassedBallCount and ShutoutCount, which count for as
// long as the program runs.
#pragma once

#include "shell/table.h"

struct SimCounters {
  // Steals attempted against a pitch-out, by the runner's success rate.
  long SimStealRateUnder40 = 0, SimStealRate40s = 0, SimStealRate50s = 0, SimStealRate60s = 0,
       SimStealRate70s = 0, SimStealRate80s = 0, SimStealRate90s = 0;
  long SimPitchOuts = 0;    // steal attempted against a pitch-out
  long SimNoPitchOuts = 0;  // steal attempted without one
  long SimStolenBases = 0, SimCatcherThrowErrors = 0, SimCaughtStealing = 0;
  long SimStealSuccessCalled = 0;   // a pitcher (position 1) stole successfully
  long SimStealAttemptsCalled = 0;  // the computer ordered a pitcher to steal
  long SimSacrificeOK = 0, SimSacrificeFail = 0;
  long SimHitByPitch = 0;
  long SimMatchups = 0, SimTightMatchups = 0, SimNonTightMatchups = 0;
  long SimRightVsRight = 0, SimRightVsLeft = 0, SimLeftVsRight = 0, SimLeftVsLeft = 0;
  long SimWalkAdj = 0, SimNoWalkAdj = 0, SimBreakPoint6 = 0;
  long SimIntWalkDesperate = 0, SimIntWalkGetTwo = 0, SimIntWalkRegular = 0;
  long SimPitchAroundGetTwo = 0, SimPitchAroundOther = 0;
  long SimPinchHits = 0, SimPinchRunners = 0, SimDoubleSwitches = 0;
  // Starting pitchers taken out (reasons 1-5) or pinch-hit for (6-8);
  // 9 and 10 exist but are never counted.
  Table<long, 0, 10> StarterRemovals;
  long WildPitchCount = 0;   // never cleared
  long PassedBallCount = 0;  // never cleared
  Table<long, 0, 10> ErrorsByPosition, PutoutsByPosition, AssistsByPosition;
  long SimDoublePlays = 0;
  double SimTeamSpeedSum = 0;
  long SimTeamSpeedCount = 0;
  double GamesPerStartSum = 0;
  long GamesPerStartGames = 0;
  long ShutoutCount = 0;  // never cleared
};
extern SimCounters simCounters;

// Zeroes every counter but WildPitchCount, PassedBallCount and ShutoutCount.
void ClearDebugCounters();

// The counters screen of the end of a run (with "/DEBUG"): clears the screen
// and prints every counter at its place; lines that do not fit the console
// are left out. The caller waits for a key afterwards.
void ShowDebugCounters();
