// Game options: the "/" switches of the command line, of a command file, of a
// series line and of a schedule slot ("/V:HAWKS /H:OWLS /N:3 /ST:SEASON").
//
// SplitOptions cuts a text into switches; ParseGameOptions applies them to the
// settings. Both always run as a pair. A switch sets its setting until a later
// switch changes it; only the manual-control options, the number of games and
// the delay flag start over at every ParseGameOptions.
//
// Switch names are matched without regard to case. Values that name files or
// folders keep their case ("\" stands for "/"); one-letter and code values are
// upper-cased.
#pragma once

#include <string>

#include "shell/table.h"

constexpr int kCommandOptionLimit = 20;  // switches kept of one text
constexpr int kCommandOptionWidth = 25;  // characters kept of one switch

// The most games a count of the options can ask for, for a pairing and for a
// whole run: the bound of the option parser's numbers, inside the range of
// the game's counters. A "/N:" past it plays this many, after a message.
constexpr long kMostGames = 2000000000;

struct GameOptionState {
  Table<std::string, 0, kCommandOptionLimit> CommandOptions;  // 1..count, blank-padded to 25
  std::string CommandFile;  // named by a lone "/CMD:" switch; "" when none
  // The "/N:" of the last ParseGameOptions asked for more than kMostGames
  // games (its text, "" when it did not).
  std::string GameCountCut;
};
extern GameOptionState gameOptions;

// Splits the text into switches: "/" starts one, a blank ends it, anything
// outside a switch is dropped. Keeps the first 20 switches, each cut or padded
// to 25 characters; sets CommandFile when the text is one "/CMD:" switch.
// Returns the number of switches kept.
int SplitOptions(const std::string& text);
// The form with the count as an out argument.
void SplitOptions(const std::string& text, int& count);

// Applies switches 1..count, then normalises the file names and folders, the
// managed-team list and the yes/no options, and resets the colours.
void ParseGameOptions(int count);

// Whether a count's text, read as the option parser reads numbers, names
// more than kMostGames games (or fewer than -kMostGames).
bool PastMostGames(const std::string& text);
// The message that a run's count was cut to kMostGames games; `what` names
// what asked for more ("/N:99999999999999999999", "The series file
// D3.SER"). Nothing when `what` is empty.
void ReportGameCountCut(const std::string& what);

// The stem of a file name: the name without the extension of its last part
// ("SEASON.STS" -> "SEASON", "old.runs/SEASON.STS" -> "old.runs/SEASON").
std::string StripExtension(const std::string& name);
