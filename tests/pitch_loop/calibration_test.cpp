// Calibration of the plate-appearance model over whole games: a league whose
// every batter and pitcher carries the league line's rates (the two clubs of
// tests/data/calibration, each line the league line scaled to a season), all
// switch hitters (no platoon edge), no park and no home-field effect, plays
// 2,000 seeded games computer against computer at delay 0. The league's
// rates per plate appearance must come back within the tolerances below;
// runs per game are reported.
//
// Why the tolerances are not those of sampling (about 150,000 plate
// appearances give a standard error near 1 % for walks and singles, 2 % for
// home runs, 4 % for triples): the model has known biases that move every
// rate a little away from its input, and the test must allow for them.
//   - The hit multiplier drifts below 1: the infield back (-.004), the
//     fatigue term (-.0965 at pitch count 0 with starts data, rising with the
//     pitch count), fresher relievers; it scales the hits down by a few
//     percent before the shares are applied.
//   - Extra walks the line never had: intentional walks, pitch-arounds, the
//     after-home-run boost, and ball four from pitch-outs and wild pitches.
//   - Hit batsmen (about .075 x the walk rate) take plate appearances that the
//     league line gives to the other outcomes.
//   - The batter's denominator (at-bats + walks + a speed and hit-by-pitch
//     term) is not the league's estimated plate appearances.
//   - Bunts for hits, sacrifices, double plays, caught stealing and pickoffs
//     change the outs per plate appearance, and so the plate appearances per
//     game, but not the rates per plate appearance.
//   - The team lines are rounded to whole numbers (spread over the nine
//     batters so that the team's totals round once).
// Together these came to between -2.5 % and +0.5 % when the test was written;
// walks, singles, doubles, home runs and strikeouts must be within 4 % of the
// line (about twice the sampling error plus the biases), triples within 12 %
// (sampling alone is 4 %). The designated hitter bats for the pitchers: a
// pitcher's made-up batting line is not the league's and would pull every
// rate away from it (home runs by 8 %).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "console/screen.h"
#include "game/game_loop.h"
#include "game/game_setup.h"
#include "game/game_state.h"
#include "platform/clock.h"
#include "platform/memory_device.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/preferences.h"
#include "shell/settings.h"
#include "teams/league.h"
#include "teams/team_model.h"
#include "text/message_file.h"

// Counts the heap allocations made while `countAllocations` is set, so that
// a test can see what the pitch loop allocates. Every other allocation of
// the test program passes straight to malloc.
namespace {
bool countAllocations = false;
long allocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (countAllocations) ++allocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// The league line of the calibration folder (2019A).
constexpr double kIP = 21240, kH = 20152, k2B = 4028, k3B = 382, kHR = 2640, kBB = 7402,
                 kSO = 20948;

struct Totals {
  double pa = 0, ab = 0, h = 0, d = 0, t = 0, hr = 0, bb = 0, hbp = 0, so = 0, runs = 0;
  long games = 0;
};

void AddGame(Totals& sum) {
  for (long t = 1; t <= 2; ++t) {
    for (long id = 1; id <= RosterSlots; ++id) {
      sum.ab += game.GameAtBats(id, t);
      sum.h += game.GameHits(id, t);
      sum.d += game.GameDoubles(id, t);
      sum.t += game.GameTriples(id, t);
      sum.hr += game.GameHomeRuns(id, t);
      sum.bb += game.GameWalks(id, t);
      sum.hbp += game.GameHitByPitch(id, t);
      sum.so += game.GameStrikeouts(id, t);
      sum.pa += game.GameAtBats(id, t) + game.GameWalks(id, t) + game.GameHitByPitch(id, t) +
                game.GameSacFlies(id, t) + game.GameSacHits(id, t);
    }
    sum.runs += game.TeamRuns[t];
  }
  sum.games += 1;
}

class CalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = platform::MemoryDevice(25, 80);
    platform::SetDevice(&device);
    platform::SetClock(&clock);
    InitConsole(25, 80);
    FillConstantTables();
    std::string here = __FILE__;
    here = here.substr(0, here.rfind('/'));
    const std::string folder = here.substr(0, here.rfind('/')) + "/data/calibration";
    settings = Settings{};
    ReadPreferencesFile(folder + "/BASEBALL.CFG");
    settings.DataPath = folder + "/";
    settings.SoundEffectsOn = false;
    settings.RotationCode = "S5";
    settings.DHOption = "Y";  // the designated hitter bats for every pitcher
    messages = MessageTables{};
    SetBothComputerManaged();
    frame.GameDisplayOn = false;
  }
  void TearDown() override {
    platform::SetDevice(nullptr);
    platform::SetClock(nullptr);
  }
  platform::MemoryDevice device;
  platform::VirtualClock clock;
};

void ExpectRate(const char* what, double simulated, double expected, double tolerance) {
  const double off = simulated / expected - 1;
  std::printf("  %-10s %.5f  (line %.5f, %+.1f %%)\n", what, simulated, expected, 100 * off);
  EXPECT_LE(std::fabs(off), tolerance) << what << ": " << simulated << " against " << expected;
}

TEST_F(CalibrationTest, LeagueRatesComeBackFromTwoThousandGames) {
  platform::SeedRandom(20190401);
  Totals sum;
  const long kGames = 2000;
  for (long g = 0; g < kGames; ++g) {
    InitTeamArrays();
    InitGameArrays();
    settings.VisitorTeamFile = g % 2 == 0 ? "CALIBA" : "CALIBB";
    settings.HomeTeamFile = g % 2 == 0 ? "CALIBB" : "CALIBA";
    game.PlayDelay = 0;
    ASSERT_TRUE(PrepareKnownTeams()) << "the calibration teams load";
    PlayInnings();
    AddGame(sum);
  }

  const double pa = kH + 0.99 * (3 * kIP - kSO) + kBB + kSO;  // the league's plate appearances
  std::printf("Calibration: %ld games, %.0f plate appearances, %.2f runs per game\n", sum.games,
              sum.pa, sum.runs / static_cast<double>(sum.games));
  ExpectRate("BB/PA", sum.bb / sum.pa, kBB / pa, 0.04);
  ExpectRate("1B/PA", (sum.h - sum.d - sum.t - sum.hr) / sum.pa, (kH - k2B - k3B - kHR) / pa, 0.04);
  ExpectRate("2B/PA", sum.d / sum.pa, k2B / pa, 0.04);
  ExpectRate("3B/PA", sum.t / sum.pa, k3B / pa, 0.12);
  ExpectRate("HR/PA", sum.hr / sum.pa, kHR / pa, 0.04);
  ExpectRate("SO/PA", sum.so / sum.pa, kSO / pa, 0.04);
  std::printf("  HBP/PA     %.5f\n", sum.hbp / sum.pa);
  // A game has about 38 plate appearances a side; far fewer or more would
  // mean the innings do not end as they should.
  EXPECT_GT(sum.pa / static_cast<double>(sum.games), 60);
  EXPECT_LT(sum.pa / static_cast<double>(sum.games), 100);
  // Runs are no input of the model; a team scoring outside 3 to 6 a game
  // would show runners lost or gained.
  const double runsPerTeamGame = sum.runs / (2.0 * static_cast<double>(sum.games));
  EXPECT_GT(runsPerTeamGame, 3.0);
  EXPECT_LT(runsPerTeamGame, 6.0);
}

// Plays `games` games of the calibration clubs and counts the pitches, the
// heap allocations and the screen flushes of the innings (the set-up of each
// game is left out).
struct LoopCounts {
  long pitches = 0, plateAppearances = 0, allocations = 0, presents = 0;
};
LoopCounts PlayCountedGames(const platform::MemoryDevice& device, long games) {
  LoopCounts n;
  allocationCount = 0;
  for (long g = 0; g < games; ++g) {
    InitTeamArrays();
    InitGameArrays();
    settings.VisitorTeamFile = "CALIBA";
    settings.HomeTeamFile = "CALIBB";
    game.PlayDelay = 0;
    if (!PrepareKnownTeams()) {
      ADD_FAILURE() << "the calibration teams load";
      return n;
    }
    const long shownBefore = device.PresentCount();
    countAllocations = true;
    PlayInnings();
    countAllocations = false;
    n.presents += device.PresentCount() - shownBefore;
    n.pitches += driver.PitchesThisGame;
    n.plateAppearances += driver.PlateAppearances[1] + driver.PlateAppearances[2];
  }
  n.allocations = allocationCount;
  std::printf("%ld games: %ld pitches, %ld plate appearances, %ld allocations, %ld flushes\n",
              games, n.pitches, n.plateAppearances, n.allocations, n.presents);
  return n;
}

TEST_F(CalibrationTest, PitchLoopAtDelayZeroShowsNothingPerPitch) {
  platform::SeedRandom(7);
  const LoopCounts n = PlayCountedGames(device, 20);
  EXPECT_GT(n.pitches, 20 * 60);
  // At most the quick-play banner reaches the screen, once a game; no pitch
  // shows anything.
  EXPECT_LE(n.presents, 20);
}

// The innings allocate nothing per pitch at delay 0: queue lines and
// score-card fields are written into buffers they keep, and the manager's
// candidate lists are sorted in place. What a game allocates once (its
// set-up) stays far below one allocation for every ten pitches.
TEST_F(CalibrationTest, PitchLoopAtDelayZeroAllocatesAlmostNothing) {
  platform::SeedRandom(7);
  const LoopCounts n = PlayCountedGames(device, 20);
  // The per-game work may allocate a little; a pitch may not.
  EXPECT_LT(n.allocations, n.pitches / 10);
}

}  // namespace
