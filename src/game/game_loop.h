// The game loop: one game from its initialisation to the last out, inning by
// inning, half-inning by half-inning and pitch by pitch, then the end of the
// game. The loop is a machine over the steps of a game (GameStep): each step
// does its work and names the next, so that the end tests, the manager's
// actions (back to the batter display) and the pitches follow one another
// without recursion.
//
// An error that escapes a step (a checked table index, a bad value in a team
// file) is shown in the message window and the game goes on with the next
// pitch; a game that keeps failing is brought to its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "shell/main_menu.h"
#include "shell/table.h"

// The steps of one game.
enum class GameStep {
  InningHead,       // the end test at the head of every inning
  HalfInningStart,  // the home half skipped, or the half-inning's start
  PitchLoopHead,    // the walk-off test and the third out
  PassStart,        // the next batter (once per pitch)
  BatterDisplay,    // the batter's introduction (also after a manager action)
  PassResets,       // the per-pass flags
  Pitch,            // pitch input, manager step, pitch events, after the pitch
  GameOver,         // the end of the game
};

// The game driver's own state between the steps.
struct GameDriverState {
  // The two line-score redraw requests that the batter display and the
  // after-pitch step hand to DrawLineScore, then clear.
  bool LineScoreFullRequest = false;
  bool LineScoreRedrawRequest = false;
  long RememberedColorScheme = 0;
  bool StatsSavedThisGame = false;
  bool PreviousGameManaged = false;  // the previous game had a user-managed team
  std::string PreviousPhoto;  // the photograph of the previous game
  bool CeremonyHeld = false;  // the first-pitch ceremony of this game is over
  Table<bool, 0, 2> TeamUserManaged;
  Table<bool, 0, 2> AutoLineupChanged;
  // The game-results file ".STS" (open while startup.ResultsFileOpen) and the
  // record the next game result goes to.
  platform::RecordFile ResultsFile;
  int64_t ResultsNextRecord = 0;
  // Errors reported in a row; reset by every pitch that goes through.
  long ErrorsInARow = 0;
  // The quit key chose the main menu in the middle of the game (the run has
  // been reset): the game ends without its end-of-game stages.
  bool LeaveGameForMenu = false;
  // Steps of the last game played, for tests and the benchmark.
  long PitchesThisGame = 0;
  // Plate appearances completed by each team in this game (team 1..2).
  Table<long, 0, 2> PlateAppearances;
};
extern GameDriverState driver;

constexpr long GameResultRecordLength = 112;
// A game that fails this many pitches in a row is ended.
constexpr long ErrorLimitPerGame = 25;

// Plays the set-up game to its end and returns the step that follows it.
NextStep PlayGames();
// Plays the set-up game and, when it was played to its last out, its end of
// game. FALSE when the quit key left it for the main menu (the run has been
// reset): nothing of it is booked.
bool PlayGameThrough();
// The game from its initialisation to the last out, without the end of the
// game (the ending steps and the next game are the caller's).
void PlayInnings();

// The game initialisation (before inning 1).
void StartGame();
// Runs one step of the game and returns the next.
GameStep RunGameStep(GameStep step);

// The half-inning start: resets, the line-score page, the fielding team and
// its pitcher, the pitcher's batting-slot check, the fielders, the first-pitch
// ceremony, the new pitcher's announcement and the automatic runner.
void HalfInningStart();
// The pitcher's batting-slot check of the fielding team (part of the start).
void PitcherSlotCheck();
// The first-pitch ceremony (the top of the first inning with the game screen).
void FirstPitchCeremony();
// The anthems of the two clubs in playing order: "usan.mid" or "canada.mid".
std::vector<std::string> AnthemFiles(const std::string& visitorLabel, const std::string& homeLabel);

// The after-pitch step: log the plate appearance, count the at-bat, show the
// narration and the line score, pause, the home-run banner.
void AfterPitch();

// The end tests as pure functions of the score, for the loop and its tests.
// The game is over at the head of inning `inning`: the visitors lead after
// an extra inning.
bool GameOverAtInningHead(long inning, long regulation, long visitorRuns, long homeRuns);
// The home half of `inning` is not played: the home team leads.
bool HomeHalfSkipped(long inning, long regulation, long visitorRuns, long homeRuns);
// A walk-off: the home team has gone ahead in its half from the last
// regulation inning on.
bool WalkOff(long inning, long regulation, long teamAtBat, long visitorRuns, long homeRuns);

// The line-score column of an inning, 1-10.
long ScoreboardColumnOf(long inning);

// The batter's day so far, as queued before his plate appearance. `statRun`:
// a statistics file is set (the hitting streak is known). One random draw
// when he has hit one home run.
std::vector<std::string> DaySoFarLines(const std::string& surname, long atBats, long hits, long rbi,
                                       long homeRuns, long hitStreak, bool statRun);

// The narration line of the "Inning Summary".
std::string InningSummaryLine(long runs, long hits, long errors, long leftOnBase);

// The record a new game result goes to in a ".STS" file of that length:
// after the last whole record (a torn last record is written over).
int64_t ResultsRecordPosition(uint64_t fileLength);
