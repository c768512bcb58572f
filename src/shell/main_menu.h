// The main menu: the hub every road of the game comes back to, and the frame
// that passes control between the big steps of the program.
//
// The big steps (the preferences, the main menu, the game set-up, ...) hand
// control to one another instead of returning to a caller. Here each step is
// a function that returns the step to run next, and RunFrame loops over them
// until ExitProgram ends the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The big steps of the program.
enum class NextStep {
  ReadPreferences,      // read "BASEBALL.CFG" and the command line (again)
  MainMenuLoop,         // one pass of the main menu
  NextGameSetup,        // set up and play the next game of the current mode
  LoadPickedTeams,      // load the two teams picked or named, then the pre-game set-up
  PregameSetup,         // the pre-game set-up of the same two teams ("Play again")
  ScheduleChoice,       // "S": pick a schedule file and its options, start the run
  SeriesListChoice,     // "E": pick a series file and its options, start the run
  StartScheduleRun,     // a schedule named on the command line
  StartSeriesRun,       // a series file named on the command line
  SaveStatsBeforeMenu,  // save the statistics, then ask to return to the menu
  AskReturnToMainMenu,  // ask to return to the menu, or end the program
};

// The state the big steps share.
struct FrameState {
  std::string ModeLetter;    // "M", "T", "S", "E", "A", "F", "P", "Q"; "" before the menu
  std::string BrowseFolder;  // folder of the folder pane and file lists, ends in "/"
  // Line buffer of the pick lists, lines indexed from 1 (line 0 unused).
  std::vector<std::string> ListLines;
  std::string StartDataPath;  // the data folder the preferences left
  bool FromTitleScreen = false;
  bool CommandLineTeams = false;
  long RunGameCount = 0;    // games of a schedule or series run
  std::string CommandLine;  // the process's command line, its words joined by blanks

  // Run state that the preferences and the main menu reset for the game
  // driver.
  long GamesPlayed = 0;
  bool OpenStrategyMenus = true;
  bool ShowStrategyMarks = true;
  bool GameDisplayOn = true;
  bool RedrawGameScreen = true;
  bool PausePending = false;
  bool QuitRequested = false;
  bool UserManagedGame = false;
  std::string LastStandingsDate;
  long SeriesGamesPlayed = 0;
};
extern FrameState frame;

// Runs the big steps from `first` on. Never returns normally: ExitProgram
// (which throws ProgramExit) is the one way out.
[[noreturn]] void RunFrame(NextStep first);
// The frame of an interactive start: the command line (the program's
// arguments joined by blanks), then RunFrame from the preferences on.
[[noreturn]] void StartFrame(const std::vector<std::string>& args);

// One pass of the main menu: closes what the last activity left open, shows
// the menu and carries out the letter chosen. Returns the step that follows.
NextStep MainMenuLoop();

// The main menu's pick list; returns "M", "T", "S", "E", "A", "F", "P" or "Q".
std::string MainMenu();

// Ends a run and comes back: saves the statistics when a statistics file is
// set, then asks " Return to Main Menu? [y/N]   ".
NextStep SaveStatsBeforeMenu();
NextStep AskReturnToMainMenu();
// Resets the run state (files, flags, counters, output names, tables); the
// game's photograph becomes the field photograph again.
void ResetRun();

// A yes/no question on a button at (row, col), answered at answerCol: "Y" or
// "N" (any other key gives the default). Over a photograph the question has
// a text hole of its own while it waits.
std::string AskOnButton(int row, int col, int color, const std::string& question, int answerCol,
                        std::string_view defaultAnswer);

// The folder pane: BrowseFolder := the data folder, or the current folder.
void SetTeamDir();
// Fills ListLines with the folder pane's lines (".." when the folder has a
// parent, the folder itself, then its sub-folders); returns the line count.
int ListTeamDirs();

// The folder pane beside a file window, with the file window itself: the
// statistics report, schedule and series choices use it. Runs until a file
// was chosen or the choice was left; returns the key that ended it and the
// chosen entry of ListLines in `index`.
int ChooseWithFolderPane(const std::string& pattern, int limit, int& index);

