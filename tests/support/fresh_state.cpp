// Every test of the program starts from the state a new process has.
//
// The game keeps its settings and tables in global structs (one instance per
// owner), and the platform keeps a few switches of its own. Tests of one
// program run in one process, one after the other and in any order (ctest
// runs each in a process of its own, a developer often runs the whole
// program at once). So that no test finds what an earlier one left behind -
// a rotation record, a standings row, a managed team, a photograph, a folder
// changed into - a listener makes every state struct anew before each test
// and sets the platform's switches as a new process has them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "console/forms.h"
#include "console/pick_list.h"
#include "console/screen.h"
#include "console/text_viewer.h"
#include "game/field_diagram.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/interactive_setup.h"
#include "game/pitch_input.h"
#include "game/player_panels.h"
#include "game/sim_counters.h"
#include "manager/bullpen.h"
#include "manager/computer_defense.h"
#include "manager/lineup_screen.h"
#include "manager/pitcher_picker.h"
#include "manager/rotation.h"
#include "manager/stats_services.h"
#include "manager/strategy_menus.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "plays/plays.h"
#include "season/game_options.h"
#include "season/managed_teams.h"
#include "season/schedule.h"
#include "season/series.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/preferences.h"
#include "shell/settings.h"
#include "stats/highlights.h"
#include "stats/report_frame.h"
#include "stats/standings.h"
#include "stats/stat_files.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/lineup_checks.h"
#include "teams/team_model.h"
#include "text/message_file.h"

namespace {

// A state struct as a new process has it: made anew in its place (nothing
// in the program changes one before main). Its old value is destroyed first,
// so that a file it held open is closed as at the end of a process.
template <typename State>
void Fresh(State& live) {
  std::destroy_at(&live);
  std::construct_at(&live);
}

void ResetGameState() {
  Fresh(settings);
  Fresh(report);
  Fresh(teams);
  Fresh(screen);
  Fresh(managedTeams);
  Fresh(series);
  Fresh(statFiles);
  Fresh(rules);
  Fresh(interactiveSetup);
  Fresh(statsServices);
  Fresh(pitcherPicker);
  Fresh(game);
  Fresh(gameOptions);
  Fresh(fieldDiagram);
  Fresh(lineupScreen);
  Fresh(strategyMenus);
  Fresh(constants);
  Fresh(listHeaderSource);
  Fresh(lineups);
  Fresh(highlights);
  Fresh(playerPanels);
  Fresh(standings);
  Fresh(pitchInput);
  Fresh(startup);
  Fresh(plays);
  Fresh(simCounters);
  Fresh(bullpen);
  Fresh(computerManager);
  Fresh(forms);
  Fresh(frame);
  Fresh(pickLists);
  Fresh(messages);
  Fresh(leagueAverages);
  Fresh(driver);
  Fresh(leagues);
  Fresh(schedule);
  Fresh(graphicsKit);
  Fresh(colors);
  Fresh(photos);
  Fresh(rotation);
  Fresh(glyphs);
}

class FreshStateListener : public ::testing::EmptyTestEventListener {
 public:
  // Before the first test: what the program's start found.
  void OnTestProgramStart(const ::testing::UnitTest&) override {
    std::error_code ec;
    folder_ = std::filesystem::current_path(ec);
    soundOn_ = platform::SoundEnabled();
  }

  void OnTestStart(const ::testing::TestInfo&) override {
    ResetGameState();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::current_path(folder_, ec);
    platform::SetDevice(nullptr);
    platform::SetClock(nullptr);
    platform::ClearStopRequest();
    platform::ScriptUniforms({});
    platform::SeedRandom(0);  // a fixed seed: no test sees the draws of another
    platform::SetSoundEnabled(soundOn_);
    platform::ClearWriteFault();
    platform::ClearJournalFault();
  }

 private:
  std::filesystem::path folder_;
  bool soundOn_ = true;
};

// The listener joins the program's listeners before main runs the tests.
const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateListener);
  return true;
}();

}  // namespace
