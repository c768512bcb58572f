#include "game/quit_pending.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/game_steps.h"
#include "manager/bullpen.h"
#include "media/photos.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "stats/stat_files.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

void SaveStatsWhenSet() {
  if (StatRunSet()) SaveStats();
}

// The first reliever of the team at bat who is warm or warming, 0 when none.
// Pitchers who have left the game and the pitcher now in are passed over: a
// warm-up state left from before they pitched means nothing now.
long WarmReliever(long team) {
  const long last = std::min<long>(teams.LastPitcherSlot[team], PitcherSlotLimit);
  for (long s = 10; s <= last; ++s) {
    if (Player(s, team).PlayerUsed || s == game.PitcherOfTeam[team]) continue;
    if (game.WarmupState(s, team) > 0) return s;
  }
  return 0;
}

}  // namespace

QuitChoice QuitPending() {
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  int key = 0;
  if (settings.ScheduleModeOn) {
    // 1. Standings mode: nothing is asked.
    if (!frame.GameDisplayOn) {
      frame.QuitRequested = true;
      ButtonText(top + 2, left + 33, colors.MessageBoxColor, " Quit Pending ", false);
      return QuitChoice::Continue;
    }
    // 2. With the game screen.
    PopupMessage(
        top + 18, left + 5,
        QuoteApostrophes(" Hit 'Q' again to CANCEL this game NOW; any other to finish this game. "),
        colors.MessageBoxColor, 0, key);
    if (UpperKey(key) == 'Q') {
      // The game in progress is not recorded.
      SaveStatsWhenSet();
      SaveRestartFiles();
      UpdateScheduleStatList(" ");
      ExitProgram();
    }
    frame.QuitRequested = true;
    return QuitChoice::Continue;
  }
  // 3. Any other run.
  PopupMessage(top + 18, left + 9,
               QuoteApostrophes(" Hit 'Q' again to Quit; 'N' for Main Menu; otherwise continue "),
               colors.MessageBoxColor, 0, key);
  key = UpperKey(key);
  if (key != 'Q' && key != 'N') return QuitChoice::Continue;
  SaveStatsWhenSet();
  if (key == 'Q') ExitProgram();
  ResetRun();
  return QuitChoice::ToMainMenu;
}

long PitchPercentOf(long count, long limit) {
  if (limit <= 0) return 0;
  const double pct = 100.0 * static_cast<double>(count) / static_cast<double>(limit);
  return static_cast<long>(std::nearbyint(pct));
}

long PitchPercent(long team) {
  return PitchPercentOf(game.PitchCount[team], PitchCountLimit(game.PitcherOfTeam[team], team));
}

void ShowPitchPct() {
  std::string text = "(" + IntText(PitchPercent(game.TeamInField)) + "%)";
  if (text.size() < 6) text.resize(6, ' ');
  PrintAt(screen.ConsoleRows, screen.ConsoleCols - 17, text, colors.PanelColor);
}

void ShowPitchCount(long team) {
  const std::string text = "Current pitcher's pitch-count:" + StrText(game.PitchCount[team]) +
                           "  (" + IntText(PitchPercent(team)) + "%)";
  int key = 0;
  PopupMessage(screen.ScreenTop + 12, screen.ScreenLeft + 22, text, colors.MessageBoxColor, 0, key);
}

void BullpenWarning() {
  const long team = game.TeamAtBat;
  // 1. Someone already throwing: one still warming is ready at once.
  const long warm = WarmReliever(team);
  if (warm != 0) {
    if (game.WarmupState(warm, team) > 8) game.WarmupState(warm, team) = 8;
    return;
  }
  // 2. At most three reminders, until someone starts throwing.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    int key = 0;
    PopupMessage(screen.ScreenTop + 8, screen.ScreenLeft + 22,
                 "Start someone throwing in your bullpen...", colors.MessageBoxColor, 2, key);
    ClearKeyboard();
    long chosen = 0;
    Bullpen(chosen, team, 0, true);
    if (WarmReliever(team) != 0) break;
  }
  // 3.
  if (screen.GraphicsOn) GfxRefreshWindow();
}
