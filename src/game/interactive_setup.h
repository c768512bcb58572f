// The interactive game set-up of a single game ("M") or a two-team series
// ("T") chosen from the main menu: the statistics files of the run, the
// visiting and the home team picked from team-file lists with a folder pane,
// then the two teams loaded and the pre-game questions (starting pitchers,
// designated hitter and automatic runner, line-ups, the manager or
// simulation options and the start window) before the first pitch.
#pragma once

#include <string>

#include "shell/main_menu.h"

// The picker window's corners, worked out from the console size; LoadPicked
// Teams redraws the window's bottom edge over the footer.
struct InteractiveSetupState {
  int PickerTop = 0, PickerLeft = 0, PickerBottom = 0, PickerRight = 0;
  long TeamsPicked = 0;
};
extern InteractiveSetupState interactiveSetup;

// The whole interactive road after the team model and the game tables were
// made afresh: the "Statistics Recording" form (F3 goes back to the main
// menu), the statistics files opened, the two team pickers (leaving one goes
// back to the main menu), the teams loaded, the pre-game set-up and the game.
// Returns the step after the game, or the main menu.
NextStep InteractiveSetup();

// The two team pickers. TRUE when both teams were picked: TeamFile and
// TeamFolder of teams 1 and 2 are set. FALSE when the user left a picker.
bool PickTeams();

// Loads the two picked teams (each from its own folder; the data folder is
// put back afterwards), then the park effects. A game named on the command
// line takes its team files from the visiting and home team options. FALSE,
// with no team loaded after the one that failed, when a team file cannot be
// loaded: the loader has shown its message and the failure mark is cleared,
// so that no game is ever played with an empty team.
bool LoadPickedTeams();

// The pre-game set-up of the picked (or replayed) teams, then the game.
// Returns the step after the game; NextGameSetup when a starting pitcher was
// not chosen (the set-up starts over).
NextStep PregameSetup();

// The starter named by a starting-pitcher option ("/VP:", "/HP:") of a
// single game: a number n names the pitcher in roster slot 9 + n. 0 when the
// option names no pitcher of the team's staff (empty, a rotation method such
// as "S5", or a number beyond the staff): the user is asked instead, so that
// neither a batter nor an empty slot takes the mound.
long PitcherFromOption(const std::string& option, long team);

// The frame's "load the picked teams" step: LoadPickedTeams, then
// PregameSetup; a failed load ends the run through SaveStatsBeforeMenu.
NextStep LoadPickedTeamsStep();
