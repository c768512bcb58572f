// Whole games of the calibration league (tests/data/calibration), both teams
// managed by the computer, at delay 0 with no display, no narration and no
// statistics: games per second and plate appearances per second on one core.
// Each iteration sets a game up afresh and plays it to the last out; the
// set-up (two team files read) is timed apart from the innings.
#include <benchmark/benchmark.h>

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
#include "teams/team_model.h"
#include "text/message_file.h"

namespace {

void SetUpCalibrationLeague() {
  InitConsole(25, 80);
  FillConstantTables();
  std::string here = __FILE__;
  here = here.substr(0, here.rfind('/'));
  const std::string folder = here.substr(0, here.rfind('/')) + "/tests/data/calibration";
  settings = Settings{};
  ReadPreferencesFile(folder + "/BASEBALL.CFG");
  settings.DataPath = folder + "/";
  settings.SoundEffectsOn = false;
  settings.RotationCode = "S5";
  settings.DHOption = "Y";
  messages = MessageTables{};
  SetBothComputerManaged();
  frame.GameDisplayOn = false;
}

bool PrepareGame(long n) {
  InitTeamArrays();
  InitGameArrays();
  settings.VisitorTeamFile = n % 2 == 0 ? "CALIBA" : "CALIBB";
  settings.HomeTeamFile = n % 2 == 0 ? "CALIBB" : "CALIBA";
  game.PlayDelay = 0;
  return PrepareKnownTeams();
}

// The innings alone: the set-up of each game is left out of the timing.
void BM_PlayInnings(benchmark::State& state) {
  platform::MemoryDevice device(25, 80);
  platform::VirtualClock clock;
  platform::SetDevice(&device);
  platform::SetClock(&clock);
  SetUpCalibrationLeague();
  platform::SeedRandom(1);
  long games = 0, plateAppearances = 0, pitches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool ready = PrepareGame(games);
    state.ResumeTiming();
    if (!ready) {
      state.SkipWithError("the calibration teams did not load");
      break;
    }
    PlayInnings();
    plateAppearances += driver.PlateAppearances[1] + driver.PlateAppearances[2];
    pitches += driver.PitchesThisGame;
    ++games;
  }
  state.SetItemsProcessed(games);
  state.counters["PA/s"] =
      benchmark::Counter(static_cast<double>(plateAppearances), benchmark::Counter::kIsRate);
  state.counters["pitches/s"] =
      benchmark::Counter(static_cast<double>(pitches), benchmark::Counter::kIsRate);
  platform::SetDevice(nullptr);
  platform::SetClock(nullptr);
}
BENCHMARK(BM_PlayInnings)->Unit(benchmark::kMicrosecond);

// Set-up and innings together, as a run of games in standings mode has them.
void BM_GameWithSetUp(benchmark::State& state) {
  platform::MemoryDevice device(25, 80);
  platform::VirtualClock clock;
  platform::SetDevice(&device);
  platform::SetClock(&clock);
  SetUpCalibrationLeague();
  platform::SeedRandom(2);
  long games = 0;
  for (auto _ : state) {
    if (!PrepareGame(games)) {
      state.SkipWithError("the calibration teams did not load");
      break;
    }
    PlayInnings();
    ++games;
  }
  state.SetItemsProcessed(games);
  platform::SetDevice(nullptr);
  platform::SetClock(nullptr);
}
BENCHMARK(BM_GameWithSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace
