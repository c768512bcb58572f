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

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/globals.h"
#include "shell/table.h"

constexpr long PinchHitCandidateLimit = 15;

// A scored pinch-hit candidate. The lists are ordered on the numbers
// themselves, which stay right when a bonus takes a score below 0.
struct PinchHitCandidate {
  float Value = 0.0f;  // his batter value, to the thousandth (as the team sheets show it)
  float Score = 0.0f;  // the value with his bonuses
  int16_t Slot = 0;
};

// The step markers of the call in progress, one character a step, held in
// place: the manager marks a few dozen steps a call, and the text is made
// only when the error trap shows it.
class ManageTraceMarks {
 public:
  void Start(char step) {
    length_ = 0;
    Add(step);
  }
  void Add(char step) {
    if (length_ < marks_.size()) marks_[length_++] = step;
  }
  // The markers given since `Start`, in order.
  std::string Text() const { return std::string(marks_.data(), length_); }
  // A mark of the length so far, and a return to it (the steps marked since
  // are taken back).
  size_t Length() const { return length_; }
  void CutTo(size_t length) { length_ = std::min(length_, length); }

 private:
  std::array<char, 64> marks_{};
  size_t length_ = 0;
};

// A batter's value as the manager last worked it out for one roster slot in
// the game, with the slot's line it was worked out from (see
// ManagerBatterValue).
struct KnownBatterValue {
  uint64_t Game = 0;  // ComputerManagerState::BatterValueGame then; 0: none
  long StatId = 0, AtBats = 0, Hits = 0, HomeRuns = 0;
  std::string PlayerName;
  uint64_t BattingTotalsWrites = 0;
  float Value = 0.0f;
};

struct ComputerManagerState {
  // Step markers of the call in progress, shown by the error trap.
  ManageTraceMarks ManageTrace;
  // Candidates 1..PinchHitCandidateCount of this call.
  Table<PinchHitCandidate, 0, PinchHitCandidateLimit> PinchHitCandidates;
  long PinchHitCandidateCount = 0;
  // Shown by the error trap: the candidate or reliever count, and the roster
  // slot of the loop in progress.
  long TraceCount = 0;
  long TraceSlot = 0;
  // Not 0: TraceCount is to be the relievers this team has left, not yet
  // counted (the pitching change counts them only when a rule asks); the
  // error trap counts them then. Cleared when TraceCount is set.
  long TraceRelieversOf = 0;
  // The batter values of the game by roster slot and team, and the game they
  // belong to (counted from 1 by ForgetBatterValues). They are kept only in a
  // game of a schedule's statistics run, where working one out means a look
  // into the batting totals.
  Table2<KnownBatterValue, 0, RosterSlots, 0, 2> KnownBatterValues;
  uint64_t BatterValueGame = 1;
  bool BatterValuesKept = false;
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

// BatterValue of the slot's batter, asked for at nearly every plate
// appearance. In a schedule's statistics run his value depends on the run's
// at-bats, which are looked up in the batting totals; the run, its settings,
// the teams and the season-to-date values stay the same for a game. So within
// a game the value is given again while the slot holds the same line and the
// batting totals have not been written since.
float ManagerBatterValue(long slot, long team);
// A new game, of the run and settings as they are now: no batter value of an
// earlier game is given again.
void ForgetBatterValues();
