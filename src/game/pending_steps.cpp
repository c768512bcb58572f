// Minimal bodies of the steps that later work replaces; see pending_steps.h.
#include "game/pending_steps.h"

#include "game/game_state.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "teams/team_model.h"

// Replaced by the line-up screens.

// Replaced by the pitch input.

// Pending: replaced by the screens the manager step opens.

// Replaced by the interactive game set-up.
NextStep InteractiveGameSetup() {
  ShowNotBuiltYet("Choosing the teams");
  ResetRun();
  return NextStep::MainMenuLoop;
}
