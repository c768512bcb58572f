// The shared state of one statistics report while it is written, and the
// small routines its sections share. Used only by the report's own files.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "stats/report.h"

// A report line: a run of blanks of a fixed width into which fields are
// written at fixed columns (from 1). A field's text replaces the line's
// characters from its column on, for at most its width; nothing is written
// past the end of the line.
class ReportLine {
 public:
  explicit ReportLine(size_t width) : text_(width, ' ') {}
  void Put(long col, std::string_view text, long width = -1);
  std::string& text() { return text_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// One team of the report's own standings, worked out from the game results.
struct ReportStandingsEntry {
  std::string League;        // "A" stored as "a"
  std::string Division;      // as in the team's last game
  std::string Key = "0000";  // winning percentage in thousandths, 4 digits
  std::string Team;          // 12 characters
  long Won = 0, Lost = 0;
  long HomeWon = 0, HomeLost = 0, HomeRunsScored = 0, HomeRunsAllowed = 0;
  long RoadWon = 0, RoadLost = 0, RoadRunsScored = 0, RoadRunsAllowed = 0;
  long RunsScored = 0, RunsAllowed = 0;
  long Hits = 0, Errors = 0, LeftOnBase = 0, DoublePlays = 0;
};

// The sixteen batting counts added up for a team, a league or "[Other]".
struct BattingSums {
  long AtBats = 0, Runs = 0, Hits = 0, Doubles = 0, Triples = 0, HomeRuns = 0, Rbi = 0, Walks = 0,
       Strikeouts = 0, StolenBases = 0, CaughtStealing = 0, Errors = 0, HitByPitch = 0, Gidp = 0,
       SacFlies = 0, SacHits = 0;
  void Add(const BattingSums& o);
};

// The rates of a batter or of a set of sums.
struct ReportBatterRates {
  float Average = 0, Slugging = 0, HomeRunPct = 0, OnBase = 0, Ops = 0, StolenBasePct = 0,
        TotalAverage = 0, RunsCreated27 = 0;
  long TotalBases = 0;
};
ReportBatterRates ComputeBatterRates(const BattingSums& s);

// The pitching counts added up for a team or a league.
struct PitchingSums {
  long CompleteGames = 0, Shutouts = 0, Innings = 0, ExtraOuts = 0, Runs = 0, EarnedRuns = 0,
       Hits = 0, Doubles = 0, Triples = 0, HomeRuns = 0, Walks = 0, Strikeouts = 0, Wins = 0,
       Losses = 0, Saves = 0, BlownSaves = 0, HitBatsmen = 0, BattersFaced = 0;
  void Add(const PitchingSums& o);
};

// The figures of a pitcher or of a set of sums.
struct PitcherFigures {
  float Innings = 0, Era = 0, OppAverage = 0, OppSlugging = 0, OppOnBase = 0, OppOps = 0,
        StrikeoutsPerNine = 0;
  long TotalBases = 0, OppAtBats = 0;
};
// `single` : a pitcher's innings are at least 0.1; sums with no outs get 0.33.
PitcherFigures ComputePitcherFigures(const PitchingSums& s, bool single);

// A leader list: 15 entries, 1 the best.
template <typename V>
struct LeaderList {
  std::array<V, 16> Values{};
  std::array<std::string, 16> Keys{};
  bool LowFirst = false;
  void Clear(bool lowFirst);
  // The player enters when he is strictly better than entry 15.
  void Offer(V value, const std::string& key);
};

struct LeaderLists {
  LeaderList<float> Average, OnBase, Slugging, RunsCreated;
  LeaderList<long> Runs, Hits, Doubles, Triples, HomeRuns, Rbi, Walks, StolenBases;
  LeaderList<float> Innings;
  LeaderList<long> Wins, Saves, Strikeouts, CompleteGames, Shutouts;
  LeaderList<float> Era, OppOps;
  void Clear();
};

constexpr long LeagueSummaryLimit = 20;

struct StatReportState {
  StatReportRequest Options;
  std::string Base;
  std::unique_ptr<platform::AtomicFileWriter> Out = std::make_unique<platform::AtomicFileWriter>();
  platform::Status WriteStatus;  // the first write error

  std::vector<ReportStandingsEntry> Standings;
  bool StandingsFullShown = false;
  long MostGames = 0, QualifyingPA = 0, QualifyingInnings = 1;

  // The per-league pass.
  std::unique_ptr<platform::RecordFile> Batting = std::make_unique<platform::RecordFile>();
  std::unique_ptr<platform::RecordFile> Pitching = std::make_unique<platform::RecordFile>();
  std::unique_ptr<platform::RecordFile> Fielding = std::make_unique<platform::RecordFile>();
  std::string BatRecord, PitRecord, FldRecord;
  long BatCount = 0, BatPlayers = 0;
  long PitNext = 2, PitLast = 0;
  long FldNext = 2, FldLast = 0;
  bool BatDone = true, PitDone = true, FldDone = true;
  bool Aborted = false;
  std::string League, LeagueTitle, Team;

  BattingSums LeagueBatting;
  PitchingSums LeaguePitching;
  long SummaryCount = 0;
  bool SummaryKept = false;  // the team in hand has summary lines
  std::array<std::string, LeagueSummaryLimit + 1> BattingSummary, PitchingSummary, FieldingSummary;
  LeaderLists Leaders;
};
extern StatReportState report;

// Writes one line (CR LF) to the report; the first error is kept.
void WriteReportLine(const std::string& line);
// The program line of every heading.
std::string ReportProgramLine();
// Two empty lines, the program line and an empty line.
void PrintReportHeader();

// The surname of a stored name: the text before its first comma, or the
// first 15 characters when it has no comma; at most `width` characters.
std::string ReportSurname(const std::string& name, long width);

// The key parts of a batting or pitching totals record: league (1
// character), team (12) and player name (16).
std::string RecordLeague(const std::string& rec);
std::string RecordTeam(const std::string& rec);
std::string RecordName(const std::string& rec);

// Reads a number written in columns first..last of a line (0 when blank).
long NumberInColumns(const std::string& line, long first, long last);

// The sections.
void ReadGameResults();       // the pass over ".STS"
void PrintStandings();        // the standings section
void PrintHighlights();       // highlights and batting streaks
void RunLeaguePass();         // leagues, teams, batting (and the rest below)
void PrintPitchingPart();     // one team's pitching
void PrintFieldingPart();     // one team's fielding
void PrintLeagueSummaries();  // one league's summaries
void PrintLeagueLeaders();    // one league's leaders
void OfferBatter(const std::string& record, const BattingSums& s, const ReportBatterRates& r);
void OfferPitcher(const std::string& record, const PitchingSums& s, const PitcherFigures& f);

// The pitching totals line of a team (with decisions) or a league (without).
std::string PitchingTotalsLine(const std::string& label, const PitchingSums& s,
                               const PitcherFigures& f, bool decisions);
// The batting columns 31-181 of a totals line.
void PutBattingTotalsColumns(ReportLine& l, const BattingSums& s, const ReportBatterRates& r);

// The sums of one totals record.
BattingSums BattingSumsOf(const std::string& record);
PitchingSums PitchingSumsOf(const std::string& record);
