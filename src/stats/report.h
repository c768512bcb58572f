// The statistics report: a text file of up to 195 columns beside the
// statistics files of a run, named after their base with ".PRN". It holds a
// heading, the standings worked out from the game results (".STS"), the
// highlights (".STH") and batting streaks, and for every league the team
// batting, pitching and fielding lists, the league summaries by team and the
// league leaders, built from the totals files (".STB", ".STP", ".STF").
//
// The statistics files are only read. The report is written to a temporary
// file and renamed over the old report at the end, so a crash or a full disk
// leaves the old report or the new one, never a torn one; a failed write is
// reported and no report name is given back.
#pragma once

#include <string>

// The sections and lists the report is asked for.
struct StatReportRequest {
  bool Standings = true;
  bool Highlights = true;
  bool TeamLists = true;        // batting, pitching and fielding lists, summary lines
  bool Fielding = true;         // fielding lists (with TeamLists)
  bool Leaders = true;          // league leaders
  long MinAtBats = 0;           // batters below it are added up on one "[Other]" line
  bool Breakdown = false;       // batting lines against right- and left-handed pitchers
  bool FieldingDetail = false;  // fielding by position (with Fielding)
};

// Writes the report for the statistics files named by `statFile` (a path with
// or without an extension; the extension of its last component is cut). On
// success `reportFile` is the base + ".PRN"; on a failure (shown on the
// console) it keeps its value.
void StatReport(const std::string& statFile, std::string& reportFile, bool standingsFlag,
                bool highlightsFlag, bool teamListsFlag, bool fieldingFlag, bool leadersFlag,
                long minAtBats, bool breakdownFlag, bool fieldingDetailFlag);
void StatReport(const std::string& statFile, std::string& reportFile,
                const StatReportRequest& request);

// The league's name for headings: "A" gives "A.L.", "N" "N.L.", "F"
// "Federal" (either case); any other letter is returned as given.
std::string LeagueName(const std::string& league);

// Every character of code 0 in the line becomes a blank.
void BlankNulChars(std::string& line);

// The base name of a statistics file name: the extension of its last path
// component cut (a point in a folder name is kept), else trailing blanks
// removed.
std::string StatReportBase(const std::string& statFile);
