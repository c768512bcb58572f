// The books of a statistics set on disk: what must add up in the files
// whatever moment a run was stopped at. Every team's batters scored the runs
// and hits that ".STS" gives it, its pitchers allowed the other side's, won
// and lost its games and started every one; every totals file is whole
// records with its sentinel last and its keys in order. Header-only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "stats/stat_files.h"

namespace testing_support {

struct StatSetBooks {
  long games = 0;        // ".STS" records
  long headerGames = 0;  // ".STB" offset 34
  long highlights = 0;   // ".STH" lines
  std::string problem;   // the first thing that does not add up, "" when none
};

// `folder` ends in "/".
inline StatSetBooks ReadStatSetBooks(const std::string& folder, const std::string& base) {
  StatSetBooks b;
  auto read = [&](const char* ext) {
    std::string bytes;
    (void)platform::ReadFileBytes(folder + base + ext, bytes);
    return bytes;
  };
  const std::string sts = read(".STS"), stb = read(".STB"), stp = read(".STP"), stf = read(".STF");
  if (sts.size() % StatGameRecordLength != 0) {
    b.problem = "a torn .STS record";
    return b;
  }
  b.games = static_cast<long>(sts.size() / StatGameRecordLength);
  struct Team {
    long runs = 0, hits = 0, wins = 0, losses = 0, games = 0;
  };
  std::map<std::string, Team> results, batting, pitching;
  for (long g = 0; g < b.games; ++g) {
    const StatGameRecord r = DecodeStatGameRecord(
        sts.substr(static_cast<size_t>(g) * StatGameRecordLength, StatGameRecordLength));
    Team& v = results[r.Visitor.League + r.Visitor.Label];
    Team& h = results[r.Home.League + r.Home.Label];
    v.runs += r.Visitor.Runs, v.hits += r.Visitor.Hits, v.games += 1;
    h.runs += r.Home.Runs, h.hits += r.Home.Hits, h.games += 1;
    (r.Home.Runs > r.Visitor.Runs ? h : v).wins += 1;
    (r.Home.Runs > r.Visitor.Runs ? v : h).losses += 1;
  }
  // The totals files: whole records, the header naming the sentinel, keys in order.
  auto records = [&](const std::string& bytes, size_t length, const char* ext) {
    std::vector<std::string> out;
    if (bytes.empty() && b.games == 0) return out;
    if (bytes.size() % length != 0 || bytes.size() < 2 * length) {
      if (b.problem.empty()) b.problem = std::string(ext) + " is not whole records";
      return out;
    }
    const long n = static_cast<long>(bytes.size() / length);
    if (platform::GetI32(bytes, StatHeaderSentinel) != n - 1 ||
        bytes.compare((n - 1) * length, StatKeyLength, std::string(StatKeyLength, 'Z')) != 0) {
      if (b.problem.empty()) b.problem = std::string(ext) + " does not end in its sentinel";
      return out;
    }
    for (long k = 1; k < n - 1; ++k) {
      out.push_back(bytes.substr(static_cast<size_t>(k) * length, length));
      if (k > 1 && out[k - 2].compare(0, StatKeyLength, out[k - 1], 0, StatKeyLength) >= 0 &&
          b.problem.empty())
        b.problem = std::string(ext) + " keys out of order";
    }
    return out;
  };
  if (stb.size() >= StatBatterRecordLength)
    b.headerGames = platform::GetI32(stb, StatHeaderGamesPlayed);
  for (const std::string& r : records(stb, StatBatterRecordLength, ".STB")) {
    Team& t = batting[r.substr(0, 13)];
    t.runs += StatField(r, BatRuns);
    t.hits += StatField(r, BatHits);
  }
  for (const std::string& r : records(stp, StatPitcherRecordLength, ".STP")) {
    Team& t = pitching[r.substr(0, 13)];
    t.runs += StatField(r, PitRuns);
    t.hits += StatField(r, PitHits);
    t.wins += StatField(r, PitWins);
    t.losses += StatField(r, PitLosses);
    t.games += StatField(r, PitGamesStarted);
  }
  (void)records(stf, StatFielderRecordLength, ".STF");
  if (!b.problem.empty()) return b;
  auto differ = [&b](const std::string& what, const std::string& team, long a, long c) {
    if (a == c || !b.problem.empty()) return;
    b.problem = what + " of " + team + ": " + std::to_string(a) + " in the totals, " +
                std::to_string(c) + " in .STS (" + std::to_string(b.games) + " games)";
  };
  for (const auto& [team, r] : results) {
    // The opponents' runs and hits: every game of the set has two teams.
    long againstRuns = 0, againstHits = 0;
    for (long g = 0; g < b.games; ++g) {
      const StatGameRecord x = DecodeStatGameRecord(
          sts.substr(static_cast<size_t>(g) * StatGameRecordLength, StatGameRecordLength));
      if (x.Visitor.League + x.Visitor.Label == team)
        againstRuns += x.Home.Runs, againstHits += x.Home.Hits;
      if (x.Home.League + x.Home.Label == team)
        againstRuns += x.Visitor.Runs, againstHits += x.Visitor.Hits;
    }
    differ("batters' runs", team, batting[team].runs, r.runs);
    differ("batters' hits", team, batting[team].hits, r.hits);
    differ("runs allowed", team, pitching[team].runs, againstRuns);
    differ("hits allowed", team, pitching[team].hits, againstHits);
    differ("wins", team, pitching[team].wins, r.wins);
    differ("losses", team, pitching[team].losses, r.losses);
    differ("games started", team, pitching[team].games, r.games);
  }
  // Highlights name games of the set only.
  std::vector<std::string> lines;
  (void)platform::ReadTextLines(folder + base + ".STH", lines);
  b.highlights = static_cast<long>(lines.size());
  for (const std::string& line : lines)
    if (std::atol(line.substr(0, 6).c_str()) > b.games && b.problem.empty())
      b.problem = "a highlight of a game not in .STS: " + line;
  return b;
}

// The names in the folder that a finished or recovered set must not leave:
// its journal and temporary files.
inline std::vector<std::string> LeftoverFiles(const std::string& folder) {
  std::vector<std::string> left;
  for (const std::string& name : platform::ListFolder(folder, ".*"))
    if (name.find(".STJ") != std::string::npos || name.find(".tmp") != std::string::npos)
      left.push_back(name);
  return left;
}

}  // namespace testing_support
