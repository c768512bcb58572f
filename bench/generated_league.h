// The benchmarks' generated league: 30 clubs ("CLUB01".."CLUB30", two
// leagues of three divisions) written from one pattern of lines with the
// names and the home-run power drawn from a seeded generator, and a
// 162-date schedule of 15 games a date. The same seed gives the same
// league byte for byte, so that two builds of the program play the same
// season.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "season/schedule.h"

namespace generated_league {

// One club's lines from column 28 on (the figures), with the platoon mark and
// position in front: nine batters, twelve pitchers, five on the bench.
struct Line {
  const char* front;  // columns 1-9
  const char* figures;
};
inline constexpr Line kBatters[] = {
    {"       8 ", "614 182  36   5  14  56F108  89 L   3 22  6 157 157 8"},
    {"       4 ", "578 159  32   3  11  46C108  74 R  10 14  3 148 148 4"},
    {"       3 ", "576 163  33   1  23  59D121 108 L   5  3  1 148 148 3"},
    {"      10 ", "558 143  29   2  23  76F124 103 R   0  2  1 143 123 D  18 3"},
    {"       9 ", "539 131  26   2  19  42G111  88 S   4  5  1 138 138 9"},
    {"       5 ", "515 119  24   2  13  40E111  69 R  12  4  1 132 132 5"},
    {"    1  7 ", "492 119  24   1  12  45E 98  66 L   3 10  3 126 126 7"},
    {"       2 ", "452 107  21   2  10  31D111  57 R   6  1  0 116 116 2"},
    {"       6 ", "481 113  23   2   7  26G 98  51 R  16  9  2 123 123 6"},
};
inline constexpr Line kPitchers[] = {
    {"       1 ", "205 199  40   4  21  64H186 321 R  15  8  0  33  33  C"},
    {"       1 ", "196 180  36   4  20  65E193 364 L  13  9  0  32  32  D"},
    {"       1 ", "186 167  33   3  23  64H190 405 R  11 10  0  31  31  C"},
    {"       1 ", "174 157  31   3  24  63J185 431 r  10 11  0  30  30  B"},
    {"       1 ", "158 153  31   3  20  51F158 472 L   8 10  0  30  28  E"},
    {"       1 ", " 68  69  14   1   7  24H 74 281 R   5  3 38  67   0  E"},
    {"       1 ", " 73  72  14   1  10  26G 70 318 L   6  4  4  71   0  E"},
    {"       1 ", " 70  69  14   1   7  27H 69 355 R   4  3  2  64   0  E"},
    {"       1 ", " 65  58  12   1   9  23H 57 398 R   3  4  1  58   0  E"},
    {"       1 ", " 61  57  11   1   6  19I 60 435 l   2  3  0  52   0  E"},
    {"       1 ", " 58  57  11   1   6  18G 51 462 R   2  4  0  45   0  E"},
    {"       1 ", "102 100  20   2  15  38F 88 488 R   4  6  0  38   8  D"},
};
inline constexpr Line kBench[] = {
    {"       2 ", "190  44   9   0   3  13F 49  20 R   2  0  0  70  60 2"},
    {"       4 ", "230  59  12   1   3  16H 48  25 S   2  6  1  75  45 4  20 6"},
    {"    1  7 ", "210  55  11   2   5  15F 48  29 R   2  3  1  72  50 7  12 9"},
    {"       3 ", "250  62  12   1   8  22H 68  39 L   2  1  0  65  40 3  15 5"},
    {"       8 ", "160  38   8   0   2  11F 38  16 R   2 11  3  75  55 8  10 7"},
};

inline constexpr int kClubs = 30;
inline constexpr int kDates = 162;

inline std::string ClubStem(int c) {
  char s[16];
  std::snprintf(s, sizeof s, "CLUB%02d", c + 1);
  return s;
}

// "Surname,First" of player k of club c, 18 columns.
inline std::string PlayerName(int c, int k, std::mt19937& rng) {
  static const char* heads[] = {"Ash",  "Brook", "Carr", "Dun", "Ell", "Fen", "Gar", "Hol",
                                "Ives", "Kel",   "Lam",  "Mor", "Nor", "Pen", "Rid", "Sta"};
  static const char* tails[] = {"by", "well", "ton", "ford", "more", "ley", "wick", "son"};
  static const char* firsts[] = {"Al", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"};
  std::string n = std::string(heads[rng() % 16]) + tails[rng() % 8] + std::to_string(c) + "," +
                  firsts[(k + c) % 8];
  n.resize(18, ' ');
  return n;
}

// The figures with the home runs (columns 44-46) of a batter scaled.
inline std::string Figures(const char* figures, double scale, bool batter) {
  std::string f = figures;
  if (!batter) return f;
  const int hr = std::atoi(f.substr(44 - 28, 3).c_str());
  char b[16];
  std::snprintf(b, sizeof b, "%3d", static_cast<int>(hr * scale + 0.5));
  f.replace(44 - 28, 3, b);
  return f;
}

inline std::string TeamFile(int c, std::mt19937& rng) {
  const char league = c < 15 ? 'A' : 'N';
  const char division = "EWC"[(c % 15) / 5];
  std::string label = "Club" + std::to_string(c + 1);
  label.resize(10, ' ');
  std::string text = "; A club of the benchmark's league\r\n";
  std::string header = std::string("*") + league + "       " + division + "2019" + label;
  header.resize(61, ' ');
  text += header + "ER SB CS\r\n";
  const double scale = std::uniform_real_distribution<double>(0.7, 1.3)(rng);
  int k = 0;
  for (const Line& l : kBatters)
    text += l.front + PlayerName(c, k++, rng) + Figures(l.figures, scale, true) + "\r\n";
  for (const Line& l : kPitchers)
    text += l.front + PlayerName(c, k++, rng) + Figures(l.figures, scale, false) + "\r\n";
  text += "*\r\n";
  for (const Line& l : kBench)
    text += l.front + PlayerName(c, k++, rng) + Figures(l.figures, scale, true) + "\r\n";
  text += "*WL=81-81,PE=100/100,COL=BLUE\r\n";
  return text;
}

// 162 dates of 15 games: the clubs paired by the circle method, home and
// away by turns.
inline std::string ScheduleFile() {
  std::string bytes = NewScheduleHeader(ScheduleLongRecord);
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 4, day = 1;
  std::vector<int> ring(kClubs);
  for (int i = 0; i < kClubs; ++i) ring[i] = i;
  for (int d = 0; d < kDates; ++d) {
    std::string r(ScheduleLongRecord, ' ');
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/19", month, day);
    r.replace(2, 8, date);
    for (int k = 0; k < kClubs / 2; ++k) {
      int v = ring[k], h = ring[kClubs - 1 - k];
      if ((d + k) % 2) std::swap(v, h);
      platform::PutText(r, 10 + 28 * k, 8, ClubStem(v));
      platform::PutText(r, 18 + 28 * k, 8, ClubStem(h));
    }
    bytes += r;
    // The next round: every club but the first moves one place.
    const int last = ring[kClubs - 1];
    for (int i = kClubs - 1; i > 1; --i) ring[i] = ring[i - 1];
    ring[1] = last;
    if (++day > days[month - 1]) day = 1, ++month;
  }
  return bytes;
}

// Writes the league into the folder: the 30 team files (seeded with 162,
// as the season benchmark does) and "SEASON.SCH".
inline bool WriteLeague(const std::string& folder) {
  std::mt19937 rng(162);
  for (int c = 0; c < kClubs; ++c)
    if (!platform::AtomicReplaceFile(folder + "/" + ClubStem(c) + ".DAT", TeamFile(c, rng)).ok())
      return false;
  return platform::AtomicReplaceFile(folder + "/SEASON.SCH", ScheduleFile()).ok();
}

// Removes a benchmark's folder with every file a run left in it, the hidden
// ones (a statistics set's lock file, ".BENCH.STL") included.
// The files of the folder dated an hour back, as a user's files are: the
// program reads a team file written a moment before its load again at every
// load, until its time stamp can be trusted. FALSE when one could not be.
inline bool AgeFolder(const std::string& folder) {
  const struct timespec hourAgo {
    ::time(nullptr) - 3600, 0
  };
  const struct timespec times[2] = {hourAgo, hourAgo};
  for (const std::string& name : platform::ListFolder(folder, "*"))
    if (::utimensat(AT_FDCWD, (folder + "/" + name).c_str(), times, 0) != 0) return false;
  return true;
}

inline void RemoveFolder(const std::string& folder) {
  for (const char* pattern : {"*", ".*"})
    for (const std::string& name : platform::ListFolder(folder, pattern))
      if (name != "." && name != "..") platform::DeleteFile(folder + "/" + name);
  ::rmdir(folder.c_str());
}

}  // namespace generated_league
