// The computer manager. `Manage` runs on every pass of the manager step while
// either team is computer-managed: first for the fielding team (this file:
// infield in, pitch-out, intentional walk, pitching around the batter, and a
// pitching change by seven rules), then, unless it has just called for a
// pitching change, for the batting team (computer_offense.h: pinch hitter,
// bunt or squeeze, steal, hit and run, pinch runner).
//
// It only sets strategy flags (never clears them; the game driver does that
// before every pitch) and draws its random numbers afresh on every call, so
// the same situation may be decided more than once before one pitch. It
// carries nothing out: the game driver, the bullpen and the plays act on the
// flags.
//
// State lives in `computerManager` (one instance; a test resets it with
// `computerManager = ComputerManagerState{}`).
#pragma once

#include <string>

#include "shell/table.h"

constexpr long PinchHitCandidateLimit = 15;

// A scored pinch-hit candidate. The keys are the values as 4-digit
// thousandths (as the team sheets show them); the lists are ordered on the
// numbers themselves, which stay right when a bonus takes a score below 0.
struct PinchHitCandidate {
  std::string ValueKey;  // his batter value
  std::string ScoreKey;  // the value with his bonuses
  float Value = 0.0f;
  float Score = 0.0f;
  int16_t Slot = 0;
};

struct ComputerManagerState {
  // Step markers of the call in progress, shown by the error trap.
  std::string ManageTrace;
  // Candidates 1..PinchHitCandidateCount of this call.
  Table<PinchHitCandidate, 0, PinchHitCandidateLimit> PinchHitCandidates;
  long PinchHitCandidateCount = 0;
  // Shown by the error trap: the candidate or reliever count, and the roster
  // slot of the loop in progress.
  long TraceCount = 0;
  long TraceSlot = 0;
};
extern ComputerManagerState computerManager;

// The computer manager's decisions for this pass. All three results are set
// to 0 on entry; the first receives the slot of the pinch hitter (with
// PinchHitOn) or pinch runner (with PinchRunOn), the third the batting slot
// of the runner he replaces; the second is only cleared. A run-time error is
// reported at row 10, column 10 ("ERROR in Manage " and its number, the step
// markers and the trap's values below it); after a key the flags already set
// stand and the game goes on.
void Manage(long& benchPlayer, long& secondResult, long& runner);

// The fielding team's half (when the computer manages it). Returns TRUE when
// it called for a pitching change (VisitMoundOn), after which the batting
// team's half is not run.
bool ManageDefense();
