// Seeded runs give the same games, the same results: a schedule and a series
// list of four clubs (tests/data/seeded_runs), each played from the command
// line with and without a statistics file, must write every file byte for
// byte as the program did before the work that made a season faster (the
// rotation record kept, team files read once, the keyboard polled less,
// names compared once per roster, the standings shown only when they change).
//
// The expected figures (length and FNV-1a digest of each file) were made by
// this test itself, compiled against the sources of commit 1fa0c27 and run
// with its library: the start-up seeds the random numbers from the virtual
// clock, so that a run is the same from one build to the next, and the
// headings of the box and line scores get a fixed date and time. Every rule a
// game depends on is given by the fixture's BASEBALL.CFG and on the command
// line (/DH:, /SP:, the pauses), none is left to the shipped home folder. A
// report's "Date:", "Time:" and "File:" lines are left out of its digest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "console/text_viewer.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/sim_counters.h"
#include "manager/computer_defense.h"
#include "manager/rotation.h"
#include "manager/stats_services.h"
#include "plays/plays.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/memory_device.h"
#include "season/managed_teams.h"
#include "shell/main_menu.h"
#include "season/schedule.h"
#include "season/series.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "stats/highlights.h"
#include "stats/report.h"
#include "stats/stat_files.h"
#include "stats/standings.h"
#include "support/temp_folder.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/lineup_checks.h"
#include "teams/team_model.h"

namespace {

using testing_support::TempFolder;

const char* const kClubs[] = {"2024AASH", "2024NBRA", "2024ACOL", "2024NCOP"};

// 60 dates of two games: the three pairings of the four clubs by turns, home
// and away changing every third date.
std::string ScheduleBytes() {
  std::string bytes = NewScheduleHeader(ScheduleLongRecord);
  static const int pairings[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}};
  for (int d = 0; d < 60; ++d) {
    std::string r(ScheduleLongRecord, ' ');
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/24", 4 + d / 30, 1 + d % 30);
    r.replace(2, 8, date);
    const int* p = pairings[d % 3];
    const bool swap = (d / 3) % 2 == 1;
    for (int k = 0; k < 2; ++k) {
      const int v = p[2 * k + (swap ? 1 : 0)], h = p[2 * k + (swap ? 0 : 1)];
      platform::PutText(r, 10 + 28 * static_cast<size_t>(k), 8, kClubs[v]);
      platform::PutText(r, 18 + 28 * static_cast<size_t>(k), 8, kClubs[h]);
    }
    bytes += r;
  }
  return bytes;
}

// Four series of three and four games, the clubs in lower case on one line.
const char kSeriesList[] =
    "/V:2024AASH /H:2024NBRA /N:4\r\n"
    "/V:2024ncop /H:2024acol /N:3\r\n"
    "/V:2024NBRA /H:2024NCOP /N:4\r\n"
    "/V:2024ACOL /H:2024AASH /N:3\r\n";

// A file as the test compares it: its length and its FNV-1a digest.
struct Digest {
  long long length = -1;  // -1: the file was not written
  uint64_t fnv = 0;
  bool operator==(const Digest&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Digest& d) {
  char text[64];
  std::snprintf(text, sizeof text, "{%lld, 0x%016llxULL}", d.length,
                static_cast<unsigned long long>(d.fnv));
  return out << text;
}

Digest DigestOf(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  return {static_cast<long long>(bytes.size()), h};
}

// The report without the lines that say when it was made and in which
// (temporary) folder.
std::string WithoutDateAndPlace(const std::string& report) {
  std::string out;
  size_t at = 0;
  while (at < report.size()) {
    size_t end = report.find('\n', at);
    end = end == std::string::npos ? report.size() : end + 1;
    const std::string line = report.substr(at, end - at);
    if (line.rfind("Date: ", 0) != 0 && line.rfind("Time: ", 0) != 0 &&
        line.rfind("File: ", 0) != 0)
      out += line;
    at = end;
  }
  return out;
}

struct SeededRun {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, Digest> expected;  // by file name; "RUN.PRN" is the report
};

class SeededRunTest : public ::testing::TestWithParam<SeededRun> {
 protected:
  void SetUp() override {
    for (const char* name : {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "2024AASH.DAT",
                             "2024ACOL.DAT", "2024NBRA.DAT", "2024NCOP.DAT"}) {
      std::string bytes;
      ASSERT_TRUE(platform::ReadFileBytes(std::string(VELLAMORE_TEST_DATA) + "/seeded_runs/" + name,
                                          bytes)
                      .ok())
          << name;
      home.Write(name, bytes);
    }
    home.Write("RUN.SCH", ScheduleBytes());
    home.Write("RUN.SER", kSeriesList);
    // Each run starts from the tables of a new process (the test program's
    // listener makes them anew before every test): a statistics run leaves
    // its totals and highlights in memory, which would change the next run.
    schedule = ScheduleState{};
    plays = PlayState{};
    computerManager = ComputerManagerState{};
    lineups = LineupState{};
    simCounters = SimCounters{};
    statFiles = StatFileState{};
    frame = FrameState{};
    leagues = LeagueTables{};
    platform::SetDevice(&device);
    platform::SetClock(&clock);
    // The box score's and the line score's heading stamp.
    listHeaderSource.LocalTime = [] {
      std::tm t{};
      t.tm_year = 124, t.tm_mon = 3, t.tm_mday = 1, t.tm_hour = 19, t.tm_min = 5;
      return t;
    };
  }
  void TearDown() override {
    listHeaderSource.LocalTime = nullptr;
    platform::SetDevice(nullptr);
    platform::SetClock(nullptr);
  }

  TempFolder home{TempFolder::Enter::Yes};
  platform::MemoryDevice device{25, 80};
  platform::VirtualClock clock;
};

TEST_P(SeededRunTest, WritesTheFilesOfTheRunBeforeIt) {
  const SeededRun& run = GetParam();
  ASSERT_EQ(WINMAIN(run.args), 0);
  if (home.Exists("RUN.STS")) {
    std::string report;
    StatReport(home.Path("RUN.STS"), report, StatReportRequest{});
    ASSERT_EQ(report, home.Path("RUN.PRN"));
  }
  for (const auto& [name, expected] : run.expected) {
    std::string bytes;
    const bool written = home.Exists(name) && platform::ReadFileBytes(home.Path(name), bytes).ok();
    if (name == "RUN.PRN") bytes = WithoutDateAndPlace(bytes);
    EXPECT_EQ(written ? DigestOf(bytes) : Digest{}, expected) << run.name << ": " << name;
  }
}

const std::vector<std::string> kOutputs = {"/BX:BOX.TXT", "/LS:LINE.TXT", "/SC:CARD.TXT",
                                           "/STB:STAR.TXT", "/DEL:0", "/PG:N", "/PD:N", "/X"};

std::vector<std::string> Args(std::vector<std::string> args) {
  args.insert(args.end(), kOutputs.begin(), kOutputs.end());
  return args;
}

const SeededRun kRuns[] = {
    {"Schedule",
     Args({"/SCH:RUN.SCH", "/DH:N", "/SP:S5"}),
     {{"BOX.TXT", {232354, 0x81d578ef899e5401ULL}},
      {"CARD.TXT", {501159, 0x69da2a06cdf82e60ULL}},
      {"LINE.TXT", {22410, 0xbd8a08e1e63544aaULL}},
      {"STAR.TXT", {12518, 0xf73919652368f0c3ULL}}}},
    {"ScheduleWithStatistics",
     Args({"/SCH:RUN.SCH", "/DH:N", "/SP:S5", "/ST:RUN"}),
     {{"BOX.TXT", {240109, 0x9313e2343b5872bbULL}},
      {"CARD.TXT", {511991, 0xcdfce2d276d5fbefULL}},
      {"LINE.TXT", {22446, 0xa555e03b1eed86bdULL}},
      {"RUN.PRN", {80711, 0xf0bdea7033fe8993ULL}},
      {"RUN.STB", {17172, 0xcb5d55aaddab2501ULL}},
      {"RUN.STF", {21412, 0xbb2c4404aca7a06aULL}},
      {"RUN.STH", {161, 0xd7de92f46243d7fbULL}},
      {"RUN.STP", {6300, 0x8341d45f8238e038ULL}},
      {"RUN.STS", {13440, 0x9f3d3fcdabdd7bacULL}},
      {"STAR.TXT", {9180, 0xfc8f984bd3fdaf37ULL}}}},
    {"SeriesList",
     Args({"/SER:RUN.SER", "/DH:Y", "/SP:R4", "/SPT:Y"}),
     {{"BOX.TXT", {25617, 0x81e655f05b8561c3ULL}},
      {"CARD.TXT", {57650, 0x7ab91d81b0eacbd0ULL}},
      {"LINE.TXT", {2638, 0xc7d0abdf146b4701ULL}},
      {"STAR.TXT", {-1, 0}}}},
    {"SeriesListWithStatistics",
     Args({"/SER:RUN.SER", "/DH:Y", "/SP:R4", "/SPT:Y", "/ST:RUN"}),
     {{"BOX.TXT", {24677, 0x63e4a4048693c666ULL}},
      {"CARD.TXT", {58361, 0xc0912999cacb6e5bULL}},
      {"LINE.TXT", {2626, 0xa9674b7ee6aae542ULL}},
      {"RUN.PRN", {71284, 0x0bcf3a4f7a09ef7fULL}},
      {"RUN.STB", {14094, 0xb98a651bf3434c4bULL}},
      {"RUN.STF", {17574, 0x6dfd137c33286f44ULL}},
      {"RUN.STH", {29, 0x5117bee35b5a973bULL}},
      {"RUN.STP", {5418, 0x42e455fdad0d5fd2ULL}},
      {"RUN.STS", {1568, 0x8d8e676a5f4e7792ULL}},
      {"STAR.TXT", {1649, 0x911dd647941d76e3ULL}}}},
};

INSTANTIATE_TEST_SUITE_P(Runs, SeededRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<SeededRun>& tp) {
                           return std::string(tp.param.name);
                         });

}  // namespace
