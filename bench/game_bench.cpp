// Whole games per second: two shipped teams, both managed by the computer,
// at delay 0 in standings mode (no display, no narration, no statistics).
// Each iteration sets the game up afresh and plays it to the last out.
#include <benchmark/benchmark.h>

#include <string>

#include "console/screen.h"
#include "game/end_of_game.h"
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
#include "support/books.h"
#include "teams/team_model.h"
#include "text/message_file.h"

namespace {

void BM_WholeGame(benchmark::State& state) {
  platform::MemoryDevice device(25, 80);
  platform::VirtualClock clock;
  platform::SetDevice(&device);
  platform::SetClock(&clock);
  InitConsole(25, 80);
  FillConstantTables();
  // The shipped home folder, beside this file's folder.
  std::string here = __FILE__;
  here = here.substr(0, here.rfind('/'));
  const std::string home = here.substr(0, here.rfind('/')) + "/data";
  ReadPreferencesFile(home + "/BASEBALL.CFG");
  settings.DataPath = home + "/";
  startup.HomeFolder = home;
  settings.SoundEffectsOn = false;
  settings.RotationCode = "S5";
  LoadPlayByPlayFrom(home + "/BASEBALL.MSG");
  SetBothComputerManaged();
  frame.GameDisplayOn = false;
  platform::SeedRandom(1);
  const char* names[] = {"CINDER", "EASTMOOR", "LAKEPORT", "MARROW"};
  long games = 0, pitches = 0, unbalanced = 0;
  for (auto _ : state) {
    InitTeamArrays();
    InitGameArrays();
    settings.VisitorTeamFile = names[games % 4];
    settings.HomeTeamFile = names[(games + 1) % 4];
    game.PlayDelay = 0;
    if (!PrepareKnownTeams()) {
      state.SkipWithError("the shipped teams did not load");
      break;
    }
    PlayInnings();
    SettlePitchersOfRecord();  // the winner and the pitchers of record
    pitches += driver.PitchesThisGame;
    ++games;
    // Every game must end with a winner and books that add up.
    const std::string problem = testing_support::UnbalancedBooks();
    if (!problem.empty() && unbalanced++ == 0) state.SetLabel(problem);
  }
  state.SetItemsProcessed(games);
  state.counters["games"] = static_cast<double>(games);
  state.counters["unbalanced"] = static_cast<double>(unbalanced);
  state.counters["pitches/game"] =
      games == 0 ? 0.0 : static_cast<double>(pitches) / static_cast<double>(games);
  platform::SetDevice(nullptr);
  platform::SetClock(nullptr);
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);
// Ten thousand games in one run: the books of every one of them must balance.
BENCHMARK(BM_WholeGame)
    ->Name("BM_TenThousandGames")
    ->Iterations(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
