// The standings of a run: the won-lost record of every team met, booked game
// by game (SearchSta finds or adds a team's record), ranked and drawn with the
// run's highlights below (Standings).
//
// StandingsRecord (26 bytes, also the record of the ".STD" restart file):
//   0 team label (12, blank-padded), 12 i32 wins, 16 i32 losses, 20 league
//   letter (1), 21 division letter (1), 22 ranking key (4 digits: the winning
//   percentage x 1000 with leading zeros, "0000".."1000").
//
// State lives in `standings` (one instance; a test resets it with
// `standings = StandingsState{}`).
#pragma once

#include <string>

#include "shell/table.h"

constexpr long StandingsLimit = 1500;
constexpr size_t StandingsRecordLength = 26;

struct StandingsRecord {
  std::string TeamName;  // 12 characters
  long Wins = 0;
  long Losses = 0;
  std::string League;    // 1 character
  std::string Division;  // 1 character
  std::string Key = "0000";
  bool operator==(const StandingsRecord&) const = default;
};

struct StandingsState {
  Table<StandingsRecord, 0, StandingsLimit> StandingsTable;  // 1..StandingsCount
  long StandingsCount = 0;
  // What the previous drawing showed, so that a drawing with the same layout
  // goes over the screen as it stands.
  long LastLeagueCount = 0;
  Table<long, 0, 3> LastDivisionCounts;
  long LastHighlightCount = 0;  // highlights listed at the last drawing
};
extern StandingsState standings;

std::string EncodeStandingsRecord(const StandingsRecord& r);
// The same bytes after the end of `out`.
void AppendStandingsRecord(std::string& out, const StandingsRecord& record);
StandingsRecord DecodeStandingsRecord(const std::string& bytes);

// The ranking key of a record: half-even((wins / games + 0.00005) x 1000)
// with leading zeros to 4; "0000" without a game.
std::string StandingsKey(long wins, long losses);
// The percentage shown: "1.00" above "0998", else "." and the last three digits.
std::string StandingsPct(const std::string& key);

// The record of the team (league letter, division letter, 12-character
// label): the first with that league and label (trailing blanks ignored), or
// a new one. index is its number; 0 when the table is full.
void SearchSta(const std::string& league, const std::string& division, const std::string& team,
               long& index);
// Books one game: a win for the winner's record, a loss for the loser's.
void BookStandings(long winnerIndex, long loserIndex);

// Ranks the records and draws the standings screen with the "Hi-Lites"
// window of the run's highlights (when there are new ones). Interactive: the
// user scrolls the highlights until ESC, or a key is awaited.
void Standings(bool interactive);

// Empties the table (a new run).
void ClearStandings();
