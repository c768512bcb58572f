// The settings every part of the game reads: the preferences of
// "BASEBALL.CFG" (with their defaults), the highlight thresholds, and the
// options that the command line and the option dialogs set. One instance,
// `settings`; a test resets it with `settings = Settings{}`.
//
// Yes/no settings are the one-letter texts "Y" and "N"; flags are booleans.
#pragma once

#include <string>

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
  // Added by the option parser as it is built.
};
extern Settings settings;
