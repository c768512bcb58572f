// The pitch input: before every pitch, the user's keys and clicks become the
// requests and strategy orders on which the manager step acts.
//
// Two forms, chosen afresh on every pass. With both teams managed by the
// computer, the quick-play key poll looks once for a key without waiting,
// carries out the few commands a spectator has (options, standings, box
// score, score card, quit, the standings-mode toggle) and makes the pause
// between pitches. With a person managing, the managers' wait loop waits
// until the pitch is released or both managers are done: view requests, the
// pop-up strategy menus ("V", "H"), or for two players at one keyboard the
// hidden strategy windows ("S", "5"), and the statistics pop-up of a clicked
// line-up row.
//
// State lives in `pitchInput` (a test resets it with
// `pitchInput = PitchInputState{}`); the ready flags and cursor rows are the
// strategy menus' (manager/strategy_menus.h).
#pragma once

#include <functional>

// Where the game goes after the pitch input.
enum class PitchInputResult {
  ManagerStep,     // on to the manager step (the usual road)
  BatterDisplay,   // "Q" in the wait loop came back: the pass starts again
  LeaveToMainMenu  // "Q" chose the main menu; the run has been reset
};

struct PitchInputState {
  bool VisitorWindowOpen = false, HomeWindowOpen = false;   // a hidden window is shown
  bool PlayerPopupOpen = false;                             // the player statistics pop-up is shown
  PitchInputResult Result = PitchInputResult::ManagerStep;  // of the last pass

  // The quick-play options dialog, provided by the options work: the first
  // loads its form and gives the field count, the second edits it (the
  // window frame is drawn in between). While either is empty the key "O"
  // does nothing.
  std::function<int()> LoadQuickPlayForm;
  std::function<void()> QuickPlayOptions;
};
extern PitchInputState pitchInput;

// One pass of the pitch input; the result says where the game goes next and
// is kept in pitchInput.Result as well.
PitchInputResult PitchInputStep();

// The quick-play key poll and the managers' wait loop on their own.
PitchInputResult QuickPlayKeyPoll();
PitchInputResult ManagersWaitLoop();
