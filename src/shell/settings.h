// The settings every part of the game reads: the preferences of
// "BASEBALL.CFG" (with their defaults), the highlight thresholds, and the
// options that the command line and the option dialogs set. One instance,
// `settings`; a test resets it with `settings = Settings{}`.
//
// Yes/no settings are the one-letter texts "Y" and "N"; flags are booleans.
#pragma once

#include <string>

#include "shell/table.h"

struct Settings {
  // --- "BASEBALL.CFG" keys ------------------------------------------------
  std::string EditorCommand;        // external text editor ("" = $VISUAL, $EDITOR, nano, vi)
  std::string ManualModeSound = "Y";
  int ManualModeDelay = 3;
  std::string RetroMode = "N";
  std::string WordPadCommand;       // word processor for documents and printing
  std::string FireworksOption = "Y";
  std::string DisplayFatigue = "Y";
  std::string FieldPhoto = "fieldpic1.jpg";
  std::string AuxCommand;
  std::string HomeRunWav;
  int PrinterPort = 1;
  int StatTeamLimit = 0;
  std::string DataPath;   // ends in "/" when set
  std::string WritePath;  // ends in "/" when set
  std::string OverrideLogoDir;
  int RegulationInnings = 9;
  int ColorScheme = 5;
  int RefreshStandings = 20;
  std::string ParkEffects = "Y";
  std::string AlternateFont = "N";
  std::string DeadballAdj = "Y";
  bool ProtectSchedule = false;
  bool ForceScoreboard = false;
  bool ForceLineup = false;
  bool StrictCloserRule = false;
  bool DaysOffRule = false;
  bool WarmupRule = false;
  bool BatterOveruse = false;
  int HomeFieldFactor = 3;
  bool AutoCoach = false;
  bool AutoDefense = false;
  bool OutOfPositionMsg = true;
  bool NoDoubleSwitch = false;
  bool StartersMayRelieve = false;

  // --- The HILITE line: highlight thresholds -------------------------------
  int HiliteHits = 5;
  int HiliteHomeRuns = 3;
  int HiliteRbi = 7;
  int HiliteSteals = 4;
  int HiliteLowHits = 2;
  int HiliteStrikeouts = 14;
  int HiliteStreak = 20;

  // --- Game options (command line, series lines, schedule slots, dialogs) ---
  // Set by the option switches ("/V:", "/N:", ...); each keeps its value until
  // a switch or a dialog changes it. File and folder names keep their case.
  std::string VisitorTeamFile;       // team-file stems, at most 8 characters
  std::string HomeTeamFile;
  int GamesToPlay = 1;               // games of the series between the two teams
  std::string ScheduleFile;          // ends in ".SCH" when set
  std::string SeriesFile;            // ends in ".SER" when set
  bool ScheduleModeOn = false;
  bool SeriesListModeOn = false;
  std::string StatFileBase;          // base name of the run's statistics files
  std::string StarBoxFile = "STARBOX.TXT";
  std::string BoxScoreFile;
  std::string ScoreCardFile;
  std::string LineScoreFile;
  std::string RotationCode;          // default rotation method, "S5" when none given
  std::string VisitorPitcherOption;
  std::string HomePitcherOption;
  std::string AutoLineupOption;      // "Y": computer line-ups for both teams
  std::string VisitorAutoLineup;
  std::string HomeAutoLineup;
  std::string BattingOrderOption;    // "Y", "C" or "F" for both teams
  std::string VisitorBattingOrder;
  std::string HomeBattingOrder;
  std::string PerformanceFocus;
  std::string SpotStartersOption;
  std::string VisitorSpotStarters;
  std::string HomeSpotStarters;
  std::string VisitorAutoManager;    // "Y": the computer manages the visitor
  std::string HomeAutoManager;
  std::string VisitorManualOption;   // "+" / "-": joins / leaves the managed teams
  std::string HomeManualOption;
  std::string DHOption;              // designated-hitter letter Y, A, N, H or E
  bool DelayOptionGiven = false;     // "/DEL:" was among the switches
  std::string FireworksBurstOption;
  std::string PauseAfterGame = "N";
  std::string PauseAfterDate = "N";
  std::string EraNormalization;      // "", "H", "V", "B" or a year and league letter
  std::string DebugSwitch;           // "Y": simulation counters at the end of a run
  std::string NoOptSwitch;           // "Y": in-game keys O and Q disabled
  std::string ExitAfterRunSwitch;    // "Y": the program ends when the run completes
  bool SoundEffectsOn = true;

  // --- Schedule cursor read by the end of a game (set by the schedule play) ---
  bool LastGameOfDate = false;  // the game is the last of its date (pause after date)

  // --- Game driver: pace, commentary and delays of a run ---------------------
  bool SpokenCommentaryOn = false;  // each play-by-play line is also spoken
  int SimulationDelay = 0;          // delay of the computer-only games of a run with managed teams
  // Per team (1 visitor, 2 home; 0 unused): computer line-up, batting-order letter.
  Table<bool, 0, 2> AutoLineupOn;
  Table<std::string, 0, 2> OptimizeOrder;

  // --- Game screen: the date of the schedule's games in play ("MM/DD/YY"),
  // shown beside the game counter; empty outside a schedule. Set by the
  // schedule run.
  std::string ScheduleDate;
};
extern Settings settings;
